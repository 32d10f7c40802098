#pragma once

#include <functional>
#include <string_view>

#include "base/RunState.h"
#include "engine/Ref.h"
#include "game/ui/UIPopup.h"
#include "widgets/Click.h"

namespace vorlane {

class Label;
class Sprite;

/// What the HUD's automated-play button shows while the mode is off: what the mode does, the contents it may also run,
/// and the button that starts it. Made on its first use, beside the shared choice dialog, and kept.
class UIAiModeOptions : public UIPopup {
public:
    /// One option: a click anywhere on it flips it.
    struct Row {
        Ref<Node> root;
        Ref<Sprite> check;
        Ref<Label> nameTxt;
        Ref<Label> infoTxt;
    };

    static constexpr const char* RESOURCE = "UI/AiMode/AiModeOptions";
    static constexpr const char* CHECK_ON = "img_check_bg002";
    static constexpr const char* CHECK_OFF = "img_check_bg001";

    static inline Ref<UIAiModeOptions> _inst;
    static inline const bool kKept = RunState::Keep(_inst);

    /// Opens it, making it first if need be. False when it cannot be shown.
    static bool Show();
    static Ref<UIAiModeOptions> Ensure();

    void Refresh();
    /// The start button: closes, and switches the mode on.
    void OnClickStart();

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;

    Ref<Label> titleTxt;
    Ref<Label> descTxt;
    Ref<Label> optHeadTxt;
    Ref<Label> startTxt;
    Ref<Node> startBtn;
    Ref<Node> closeBtn;
    Ref<Node> dimObj;
    Row arenaRow;
    Row bossRow;
    Row crystalRow;
    bool _wired = false;

private:
    void BuildLayout() override;  // UIAiModeOptionsLayout.cpp
    void Wire();
    static void Bind(Ref<Node> target, Click callback);
    static void BindRow(Row& row, Click toggle);
    /// Flips one option, with the click's sound, and redraws.
    void Toggle(bool (*read)(), void (*write)(bool));
    static void SetRow(Row& row, bool on, std::string_view name, std::string_view info);

    void OnClickArena();
    void OnClickBoss();
    void OnClickCrystal();
};

}  // namespace vorlane
