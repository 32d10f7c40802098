#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "game/app/AppSettings.h"

namespace vorlane {

class AppTrackingTransparency;
class Label;
class Panel;
class TextInput;
class TitleConsentPanel;
class TitleRankBoard;
class Tween;
class UIChoicePopup;
class UITitleSynopsis;
class UiEffect;
struct ServerData;

/// The title scene: it takes the player from the app's start, through consent and sign-in, to the loading scene.
/// Meanwhile it lends its message line and its two dialogs to whoever has something to say.
class TitleManager : public Component {
public:
    using Action = std::function<void()>;

    static constexpr bool kCloneCopiesFields = false;

    /// Empty outside the title scene.
    static inline Ref<TitleManager> Instance;
    /// Test mode relaxes many rules, for the rest of the process. It is never on in a Live build.
    static inline bool isTest = false;
    static inline const bool kTestKept = RunState::Keep(isTest);
    /// The title is loading the tables, or has loaded them.
    static inline bool TablePreloadStarted = false;
    static inline const bool kKept = RunState::Keep(TablePreloadStarted);

    TitleManager();
    ~TitleManager() override;

    static void BuildScene();
    /// The heading of a plain notice.
    static std::string NoticeTitle();

    // ---- Messages and dialogs (TitleDialogs.cpp) ----

    /// Either button runs its action, if it has one, and then closes the dialog.
    void OpenSystemChoicePopup(std::string_view category, std::string_view desc, Action leftAction, Action rightAction,
                               std::string_view left, std::string_view right);
    void CloseChoicePopup();
    void PopSystemMsg(std::string_view txt, bool isForever = false);
    /// @param isHide false makes the dialog stay after its button, for as long as the title lives.
    /// @param isCheckConfrimBtn shows the button of such a dialog.
    void SetSystemPopup(std::string_view desc, Action action = nullptr, bool isHide = true,
                        bool isCheckConfrimBtn = false);
    void OnClickSystemPopupClose();
    void OnTouchBack();

    // ---- Signing in (TitleSignIn.cpp) ----

    void CheckServer();
    void CheckLogin();
    void OnClickGuestLogin();
    void OnClickGoogleLogin();
    void OnClickAppleLogin();
    void OnSocialLoginResult(bool success, const std::string& platformKey, const std::string& label);
    /// Whatever the provider, the device's account is opened as a guest's, by `Guid`.
    void SignInAuth();

    // ---- Starting, links and the developer's controls (TitleManager.cpp) ----

    void StartGame(Ref<Node> btn);
    void OnClickPrologue();
    void OnClickCloseUpdate();
    void OnClickLounge();
    void LinkZendesk();
    void OpenNoticeUrl();
    void OnClickChangeAccount();
    void DeleteCache();

    SERVER_ADDRESS ServerAddress = AppSettings::Current().environment;
    std::vector<ServerData> ServerDataLists;
    std::string Guid;
    bool isTokenCountZero = false;  ///< The character is still to be created.
    std::string noticeUrl;

    Ref<Node> BackgroundTrans;  ///< The parent for what opens over the title, under its dialogs.
    Ref<Node> LoginObj;
    Ref<Node> CreateAccountBtnObj;
    Ref<Node> StartBtnObj;
    Ref<Node> ServerLoadingObj;
    Ref<Node> LoadingObj;
    Ref<Node> SystemMsg;
    Ref<Label> SystemMsgTxt;
    Ref<UIChoicePopup> choicePopup;
    Ref<TitleConsentPanel> consent;
    Ref<AppTrackingTransparency> iOSATT;
    Ref<TitleRankBoard> rankBoard;
    Ref<UITitleSynopsis> synop;  ///< While one is shown, like the next.
    Ref<Node> setNickWidget;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;

    // TitleLayout.cpp
    void BuildLayout();
    void BuildSignInChoice(Ref<Node> parent);
    void BuildCorners(Ref<Node> parent);
    void BuildDeveloperControls(Ref<Node> parent);
    void BuildOverlays();
    void ArrangeForScreen();
    /// Puts the message where it hides none of the buttons that it may be about.
    void PlaceSystemMsg();

    static void LoadTitleSceneTable();
    static void StartTablePreload();
    static void ShowTicketAnomalyAlertIfNeeded();
    Routine LoadIngame();
    void JumpToTypedStage();
    void ShowTestMode();
    void ShowCacheDeleted();

    void GuestSignInFlow();
    void OfferSocialRetry(const std::string& platformKey, const std::string& label);
    void OnSignedIn();
    void ShowSignInChoice();
    void ShowReloginRequired();
    void ShowUnsyncedWarningIfNeeded();
    void SaveToCloudNow();
    Routine SaveToCloudOnceFree();
    void ShowLoginMismatchWarningIfNeeded();

    // The versions of the cloud's and the device's save (TitleSaveVersion.cpp).
    void ShowSverLabel();
    void RefreshSverLabel(std::int64_t cloudVer);
    Routine RelabelSverWhenTableReady();

    static inline bool s_loginMismatchWarned = false;
    static inline bool s_unsyncedWarnShown = false;
    static inline const bool kWarningsKept = RunState::Keep(s_loginMismatchWarned, s_unsyncedWarnShown);

    Action confirmAction;
    bool isNotHideSystemPopup = false;
    std::int64_t _sverLastCloudVer = -1;
    RoutineHandle relabelling;

    Ref<Node> TitleImg;
    Ref<UiEffect> TitleSceneEffect;
    Ref<Node> TopRightObj;
    Ref<Label> VersionTxt;
    Ref<Label> _sverTxt;
    Ref<Label> ServerName;
    Ref<Label> ServerLoadingTxt;
    Ref<Panel> SystemPanel;
    Ref<Label> SystemDescLabel;
    Ref<Node> ConfirmBtnSystemPopupObj;
    Ref<Node> AccountChangeBtn;
    Ref<Tween> AccountChangeImgTw;
    Ref<Node> DeleteCacheBtn;
    Ref<Node> StageJumpObj;
    Ref<TextInput> StageJumpInput;
};

}  // namespace vorlane
