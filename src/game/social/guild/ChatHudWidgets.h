#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/render/Color.h"

namespace vorlane {

class Button;
class Label;
class Sprite;

/// A tab of one channel in the open chat panel: its title with a dot for unread lines, lit when shown and greyed
/// while the channel is not available, whose tap shows the channel or says why it is shut.
class ChatChannelTab : public Component {
public:
    static constexpr Color ON_BG{1, 1, 1, 1};
    static constexpr Color OFF_BG{0.45F, 0.45F, 0.45F, 1};
    static constexpr Color ON_TXT{1, 0.86F, 0.42F, 1};
    static constexpr Color OFF_TXT{0.7F, 0.7F, 0.7F, 1};
    static constexpr Color LOCK_BG{0.3F, 0.3F, 0.3F, 1};
    static constexpr Color LOCK_TXT{0.55F, 0.55F, 0.55F, 1};

    /// Makes the button a tab of the channel; the tab takes the button's taps.
    static Ref<ChatChannelTab> Make(Ref<Node> button, std::string channelId);

    std::string channelId = "guild";
    Ref<Label> label;
    Ref<Sprite> pill;

    void Redraw();
    void OnClick();
    bool Shown() const { return _shown; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    Ref<Button> _btn;
    double _next = 0;
    bool _shown = true;
    bool _available = true;
    std::uint64_t _changed = 0;
};

/// The collapsed chat strip's button that steps through the available channels, shown once there are two.
class ChatCollapsedChannelBtn : public Component {
public:
    static constexpr Color BG{1, 1, 1, 1};
    static constexpr Color TXT{1, 0.86F, 0.42F, 1};

    static Ref<ChatCollapsedChannelBtn> Make(Ref<Node> button);

    Ref<Label> label;
    Ref<Sprite> pill;

    void Redraw();
    /// Shows the next available channel after the current one.
    void Next();
    bool Shown() const { return _shown; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    Ref<Button> _btn;
    double _next = 0;
    bool _shown = true;
    std::uint64_t _changed = 0;
};

/// The small buttons beside the collapsed chat strip: the translation toggle, hiding the strip, bringing it back, and
/// opening the panel.
class ChatCollapsedMenuBtn : public Component {
public:
    enum class Mode { Translate = 0, Hide = 1, Reopen = 2, Open = 3 };

    static Ref<ChatCollapsedMenuBtn> Make(Ref<Node> button, Mode mode, Ref<Node> reopenBtn = nullptr);

    Mode mode = Mode::Open;
    Ref<Label> label;
    /// The reopen button that a hide button shows.
    Ref<Node> reopenBtn;

    void OnClick();

    void OnEnable() override;
    void OnFrame() override;

private:
    void MirrorTranslateLabel();

    Ref<Button> _btn;
    double _next = 0;
};

}  // namespace vorlane
