#pragma once

namespace vorlane {

/// The frames that a run of a class working for the eye alone (`Component::kWorksForTheEye`) stands for. Where no
/// picture is made, such a class runs only when something looks, and one run must make up for every frame since the
/// one before: a simulation steps through them as they would have come, so that the look shows what they would have
/// shown. Where pictures are made, each run is one frame, as before.
class EyeSpan {
public:
    struct Frames {
        int count = 0;         ///< Frames to step through; 0 when this frame was covered already.
        float seconds = 0;     ///< The length of each, in game time.
        float skipped = 0;     ///< Game time before them that is not stepped, out of a gap longer than the longest.
        float share = 1;       ///< The share of the motion since the last run that falls in the stepped frames.
        bool restart = false;  ///< The stepped frames are the end of a longer gap: start them from rest.

        float Total() const { return skipped + static_cast<float>(count) * seconds; }
        /// A single frame, as every run is where pictures are made.
        bool Plain() const { return count == 1 && skipped == 0 && share == 1; }
    };

    /// The frames since the last call: this frame alone at the first call, in the frame of a Restart or the one after
    /// it, or after the clocks began again. Of a longer gap than `longest` seconds only its last `longest` seconds are
    /// stepped, and never more than `most` frames, each of the gap's average length.
    Frames Take(float longest, int most);

    /// Starts the span again from now, as after a reset to rest: the next call covers one frame.
    void Restart();

private:
    double _at = 0;
    int _frame = -1;
    bool _fresh = true;
};

}  // namespace vorlane
