#pragma once

#include <memory>
#include <optional>

#include "widgets/theme/Piece.h"

namespace vorlane {

class Json;
class Texture;
class TextureWidget;

/// The local weather on the sleep screen. An answer is kept from one sleep, and one scene, to the next.
class SleepWeather : public Component {
public:
    static constexpr int FRAMES = 4;
    static constexpr double FRAME_SEC = 0.25;
    static constexpr double REFRESH_SEC = 1800;
    static constexpr double RETRY_SEC = 300;
    /// An observation is shown until it is this old.
    static constexpr double KEEP_ON_FAIL_SEC = 21600;
    static constexpr double PENDING_RETRY_SEC = 30;

    struct Result {
        bool ok = false;
        std::string kind;
        std::optional<int> tempC;
        std::string city;
        std::string reason;
        int ageMin = 0;  ///< Minutes since the observation.
    };

    static Ref<SleepWeather> Create(Under parent, Pair2 position);
    /// The seconds from the last frame until the shown weather's next frame; infinite where none is shown.
    static double SecondsToNextFrame();
    /// Reads the cloud function's answer.
    static Result Parse(const Json& answer);
    /// Keeps a result, and decides when to ask again.
    static void OnResult(Result result);
    /// The strip of frames. Null for a kind without one, or that is anything but letters, digits and "_".
    static std::shared_ptr<Texture> TextureOf(const std::string& kind);

    Ref<Node> root;

private:
    void OnEnable() override { Apply(); }
    void OnDisable() override { framesShown = false; }
    void OnFrame() override;
    void Apply();

    Ref<TextureWidget> icon;
    Ref<Label> infoTxt;
    int shownRevision = -1;
    /// Whether the last frame showed a weather's frames on a sleeping screen.
    static constinit inline bool framesShown = false;
};

}  // namespace vorlane
