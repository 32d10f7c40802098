#pragma once

#include <functional>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class Label;
class TextureWidget;

/// Plays the story's opening over everything else: a few pictures, each closed in on under its caption.
/// It outlives the title, and the loading scene waits for it.
class PrologueVideoPlayer : public Component {
public:
    static constexpr const char* KEY_PLAYED = "Local_ProloguePlayed";
    static constexpr double DOUBLE_TAP_INTERVAL = 0.3;

    static inline bool IsPlaying = false;
    static inline const bool kKept = RunState::Keep(IsPlaying);

    /// Plays if the operators have switched that on and it was never played; otherwise completes at once.
    static void PlayIfFirstTime(std::function<void()> onComplete = {});
    static void PlayManual();

private:
    static void Begin(std::function<void()> onComplete);

    void OnFrame() override;
    void OnDisable() override { Release(); }

    void BuildLayout();
    Routine Play();
    void OnTap(Vec2 position);
    void Finish();
    void Release();

    std::function<void()> _onComplete;
    bool _done = false;
    double _lastTapTime = -10;

    Ref<Node> screen;
    Ref<TextureWidget> picture;
    Ref<Label> caption;
    Ref<Node> skipButton;
};

}  // namespace vorlane
