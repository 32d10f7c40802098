#pragma once

#include <functional>
#include <string_view>

#include "engine/Component.h"

namespace vorlane {

class Label;
class Panel;

/// Asks a Korean player, once for each install, to agree to the terms and, optionally, to push notifications.
/// A mark is on while its node is active.
class TitleConsentPanel : public Component {
public:
    /// Runs `proceed` at once, or when the player has agreed.
    void AskIfNeeded(std::function<void()> proceed);
    bool IsShown() const;
    /// The lower edge of its pages, from the middle of the screen: what is shown with it stands below.
    static float BottomEdge() { return -kTermsPageSize.y / 2; }

    void OnClickTermsCheck();
    void OnClickServiceTermsCheck() { ToggleRequired(ServiceTermsCheckObj); }
    void OnClickPrivateCheck() { ToggleRequired(PrivateCheckObj); }
    void OnClickAdAlarmCheck();
    void OnClickNightAlarmCheck();
    void OnClickAllAgreeCheck();
    /// The start button. Without the required marks it agrees to everything first.
    void OnClickTermsClose();
    void OnClickAlarmNoticeClose();
    void OnClickServiceTermsDetail();
    void OnClickPrivateDetail();

    Ref<Node> AllAgreeCheckObj;
    Ref<Node> TermsCheckObj;  ///< Both of the next two.
    Ref<Node> ServiceTermsCheckObj;
    Ref<Node> PrivateCheckObj;
    Ref<Node> AdAlarmCheckObj;
    Ref<Node> NightAlarmCheckObj;

private:
    /// The terms page, the larger of the two.
    static constexpr Vec2 kTermsPageSize{672, 584};

    /// What the notice page confirms. The numbers end the keys of its texts.
    enum class Notice { AdAccepted = 1, NightAccepted = 2, AdRefused = 3, NightRefused = 4 };

    void OnCreate() override { BuildLayout(); }
    void OnAppFocus(bool /*focused*/) override { Start(CheckPush()); }

    // TitleConsentPanelLayout.cpp
    void BuildLayout();
    void BuildTermsPage();
    void BuildNoticePage();

    bool HasRequiredMarks() const;
    void ToggleRequired(Ref<Node> mark);
    void SetAllMarks(bool on);
    void SetAdPush(bool on);
    void CheckObjState();
    void SetTermsStartLabel(std::string_view key);
    void SetAlarmTxt(Notice status);
    bool NeedsPushPermission() const;
    /// Returns whether it has switched advertising push off.
    bool ApplyPushPermissionResult();
    /// Catches the answer to the system's own question.
    Routine CheckPush();
    void CloseTermsAndLogin();

    std::function<void()> onAgreed;
    bool _termsProceedOnNoticeClose = false;

    Ref<Panel> TermsPanel;
    Ref<Node> TermsBgObj;
    Ref<Node> TermsAlarmBgObj;
    Ref<Node> TermsStartBtn;
    Ref<Label> AlarmAgreeDateTxt;
    Ref<Label> AlarmAgreeTxt;
};

}  // namespace vorlane
