/*
 * Builds the title screen's nodes once and places those that depend on the screen's shape.
 * BuildLayout makes the background with its buttons and labels, then the overlays, and ends with
 * ArrangeForScreen, which needs them all. Most parts start hidden and several share one spot, as
 * they stand for different stages of the sign-in. Positions count from the middle of the screen
 * with y upwards, so heights given from the bottom edge are converted by ButtonsY. PlaceSystemMsg
 * can run again at any time to move the message clear of what is open.
 */
#include "game/app/settings/AppTrackingTransparency.h"
#include "game/app/title/TitleConsentPanel.h"
#include "game/app/title/TitleManager.h"
#include "game/app/title/TitleParts.h"
#include "game/app/title/TitleRankBoard.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "widgets/ScreenFit.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr Vec2 kSignInButtonSize{344, 68};
// The button's size plus a gap of 16 each way.
constexpr Vec2 kSignInStep{360, 84};
/// Where a message stands clear of the server button, which is just above the start button.
constexpr float kOverServerButton = 152;
constexpr float kUnderChoiceDialog = -248;
/// Between a message and what it stands clear of.
constexpr float kMessageGap = 8;
/// From the screen's bottom to the middle of the main buttons.
constexpr float kButtonsHeight = 96;
constexpr float kPortraitButtonsHeight = 232;
constexpr float kPortraitLogoScale = 0.9f;
// How far the logo's middle stays below the rank board on an upright screen.
constexpr float kLogoUnderBoard = 104;
/// The save version label, from the bottom left corner.
constexpr float SVER_TXT_POS_X = 16;
constexpr float SVER_TXT_POS_Y = 14;
constexpr Color kSmallPrint{0.75f, 0.75f, 0.78f};

Piece<Button> SignInButton(Under parent, std::string name, const char* face, const char* icon, const Wording& text,
                           Click onClick) {
    const auto button =
        Theme::FaceButton(parent, std::move(name), face, text, {Vec2::Zero, kSignInButtonSize}, onClick);
    // The icon covers -152 to -112 and the label -104 to 152, which leaves 8 between them and 20
    // to either edge of the button.
    Theme::Icon(button, "Icon", icon, {-132, 2}, 40);
    button->label->SetWidth(256);
    button->label->node->SetLocalPosition({24, 2, 0});
    return button.Font(22);
}

/// A column on an upright screen, else a row.
void LineUp(Ref<Node> group) {
    const Vec2 step = UiScreen::IsPortrait() ? Vec2(0, -kSignInStep.y) : Vec2(kSignInStep.x, 0);
    // Centres the group on its own origin. Three buttons in a row stand at -360, 0 and 360; in a
    // column at 84, 0 and -84, the first on top.
    const float middle = static_cast<float>(group->ChildCount() - 1) / 2;
    for (int i = 0; i < group->ChildCount(); ++i) {
        group->Child(i)->SetLocalPosition(step * (static_cast<float>(i) - middle));
    }
}

float ButtonsY() {
    // A wide screen 720 high gives 96 - 360 = -264; an upright one 1280 high gives 232 - 640 =
    // -408.
    return (UiScreen::IsPortrait() ? kPortraitButtonsHeight : kButtonsHeight) - UiScreen::Size().y / 2;
}

float AboveButtonsY() {
    // An upright column of three reaches one step above its middle, so clearing it takes two
    // steps; a row needs one.
    return ButtonsY() + (UiScreen::IsPortrait() ? 2 : 1) * kSignInStep.y;
}

}  // namespace

void TitleManager::BuildLayout() {
    BackgroundTrans = Theme::Page(this, "Background");
    TitleParts::Backdrop(BackgroundTrans, true);
    TitleImg = TitleParts::Logo(BackgroundTrans);
    // A child of the logo, so it moves and scales along with it.
    TitleSceneEffect = Theme::Effect(TitleImg, "TitleSceneEffect", "title", {0, 0, 480, 480});
    rankBoard = BackgroundTrans->AddChild<TitleRankBoard>("RankBoard");

    BuildSignInChoice(BackgroundTrans);
    BuildCorners(BackgroundTrans);
    BuildDeveloperControls(BackgroundTrans);
    BuildOverlays();
    // Has to come last: it reads the rank board's edge and, through PlaceSystemMsg, the choice
    // popup, the consent panel and the message.
    ArrangeForScreen();
}

void TitleManager::BuildSignInChoice(Ref<Node> parent) {
    // The buttons are all made at the group's origin; LineUp spreads them once the screen's shape
    // is known.
    LoginObj = Theme::Group(parent, "Login").Hidden();
    SignInButton(LoginObj, "GoogleLoginBtn", "ui_btn_blue", "title_account", "Title_UI_Login_Google"_key,
                 CLICK(OnClickGoogleLogin));
    SignInButton(LoginObj, "AppleLoginBtn", "ui_btn_navy", "title_account", "Title_UI_Login_Apple"_key,
                 CLICK(OnClickAppleLogin));
    SignInButton(LoginObj, "GuestLoginBtn", "ui_btn_gold", "title_guest", "UI_Title_GuestLogin"_key,
                 CLICK(OnClickGuestLogin))
        ->label->node->SetName("GuestLoginTxt");

    // Does the same as the guest button, but stands on its own above the main buttons, where
    // ArrangeForScreen puts it.
    const auto create = Theme::MainButton(parent, "CreateAccountBtn", "UI_Title_CreateAccount"_key, {0, 0, 344, 68},
                                          CLICK(OnClickGuestLogin));
    create->label->node->SetName("GuestTxt");
    CreateAccountBtnObj = create.Hidden();

    StartBtnObj = Theme::Group(parent, "Start").Hidden();
    const auto halo = Theme::Image(StartBtnObj, "Halo", "ui_glow", {0, 0, 620, 220}).Tint(Theme::kTitle);
    TweenAlpha::PingPong(halo, 1, 0.2f, 0.8f);
    Theme::MainButton(StartBtnObj, "StartBtn", "Title_UI_Start"_key, {0, 0, 368, 84}, CLICK(StartGame)).Font(34);

    // Shares the start button's place, so the spinner shows where that button will be.
    ServerLoadingObj = Theme::Group(parent, "ServerLoading").Hidden();
    TitleParts::Spinner(ServerLoadingObj, {0, 20});
    Theme::Body(ServerLoadingObj, "Connecting", "Title_UI_Connecting"_key, {0, -32, 400, 32});
    ServerLoadingTxt = Theme::Caption(ServerLoadingObj, "ServerLoadingTxt", "", {0, -60, 600, 24});
}

void TitleManager::BuildCorners(Ref<Node> parent) {
    TopRightObj = Theme::Group(parent, "TopRight", {576, 304}).Pin(Pivot::TopRight).Hidden();
    // Wide enough for the longest of the words at the theme's least size (the French community's, the Russian
    // support's), with a gap between them.
    constexpr float kCaption = 112;
    constexpr float kPitch = kCaption + 4;
    // The icon takes a copy of the handler and the caption, made second, takes the original.
    // Moving it in the first call would leave the caption without an action.
    const auto addLink = [this](const char* name, const char* icon, float x, const Wording& caption, Click onClick) {
        Theme::IconButton(TopRightObj, name, icon, {x, 0}, 64, onClick);
        // The word under an icon reads as part of its button, and a player taps it as such.
        Theme::Clickable(
            Theme::Body(TopRightObj, std::string(name) + "Txt", caption, {x, -44, kCaption, 24}).Font(16).Lines(1),
            std::move(onClick));
    };
    addLink("PrologueBtn", "title_prologue", -2 * kPitch, "Title_UI_Prologue"_key, CLICK(OnClickPrologue));
    addLink("LoungeBtn", "title_community", -kPitch, "Title_UI_Community"_key, CLICK(OnClickLounge));
    addLink("SupportBtn", "title_support", 0, "Title_UI_Support"_key, CLICK(LinkZendesk));

    VersionTxt = Theme::Caption(parent, "VersionTxt", "", {484, -336, 280, 24}).Right().Pin(Pivot::BottomRight);
    ServerName = Theme::Caption(parent, "ServerName", "", {484, -312, 280, 24}).Right().Pin(Pivot::BottomRight);
    _sverTxt = Theme::Caption(parent, "SverTxt", "", {0, 0, 400, 24})
                   .Align(Pivot::BottomLeft)
                   .Fit(Overflow::GrowFreely)
                   .Tint(kSmallPrint);
    // The anchor sets the place from the screen's corner, so the zeros given above do not matter.
    _sverTxt->node->Add<ScreenAnchor>(Pivot::BottomLeft, Vec2(SVER_TXT_POS_X, SVER_TXT_POS_Y));
}

void TitleManager::BuildDeveloperControls(Ref<Node> parent) {
    const auto corner = Theme::Group(parent, "Developer", {576, 200}).Pin(Pivot::TopRight);
    const auto testMode =
        Theme::IconButton(corner, "AccountChangeBtn", "title_test", {0, 0}, 56, CLICK(OnClickChangeAccount));
    AccountChangeBtn = testMode;
    AccountChangeImgTw = TweenRotation::Begin(testMode, 2, {0, 0, -360});
    AccountChangeImgTw->style = TweenStyle::Loop;
    // Set up as an endless turn of 2 seconds but held still, ready to be started later.
    AccountChangeImgTw->Stop();
    DeleteCacheBtn = Theme::IconButton(corner, "DeleteCacheBtn", "title_erase", {-104, 0}, 56, CLICK(DeleteCache));

    StageJumpInput = Theme::InputBox(corner, "StageJump", "Title_UI_StageJump"_key, {-64, -72, 208, 48}, 9).Hidden();
    // The same node as the input box, kept under its own name for showing and hiding.
    StageJumpObj = StageJumpInput->node;
}

void TitleManager::BuildOverlays() {
    iOSATT = node->Add<AppTrackingTransparency>();
    consent = node->AddChild<TitleConsentPanel>("Terms");

    LoadingObj = Theme::Page(this, "Loading").Hidden();
    Theme::Dim(LoadingObj);
    TitleParts::Spinner(LoadingObj, {0, 0});

    // Shown and hidden through alpha, as SetSystemPopup and OnClickSystemPopupClose do it.
    SystemPanel = Theme::Page(this, "SystemPanel").Alpha(0);
    Theme::Dim(SystemPanel);
    const auto window = Theme::Window(SystemPanel, "Window", "Title_UI_Game_Esc_Notification"_key, {640, 384});
    SystemDescLabel = Theme::Body(window, "Desc", "", {0, 12, 576, 200});
    ConfirmBtnSystemPopupObj = Theme::MainButton(window, "ConfirmBtn", "Title_UI_Game_Esc_Button1"_key,
                                                 {0, -136, 232, 64}, CLICK(OnClickSystemPopupClose));

    choicePopup = UIPopup::Create<UIChoicePopup>(node);
    // Puts the new popup into its closed state. PlaceSystemMsg and the back key test whether its
    // node is active, and would otherwise take it for open.
    CloseChoicePopup();

    SystemMsg = Theme::Card(this, "SystemMsg", {0, 0, 688, 72}).Hidden();
    // Narrower than its card by 16 on each side.
    SystemMsgTxt = Theme::Body(SystemMsg, "SystemMsgTxt", "", {0, 0, 656, 64});
}

void TitleManager::ArrangeForScreen() {
    const bool portrait = UiScreen::IsPortrait();
    const float buttonsY = ButtonsY();
    // These three are alternatives for the same spot.
    for (const Ref<Node>& part : {LoginObj, StartBtnObj, ServerLoadingObj}) part->SetLocalPosition({0, buttonsY, 0});
    LineUp(LoginObj);

    // One step above the sign-in row, or two above the middle of the column.
    CreateAccountBtnObj->SetLocalPosition({0, AboveButtonsY(), 0});
    PlaceSystemMsg();

    Vec2 logo = TitleParts::LogoPosition();
    // The logo only ever moves down from its usual place, and only when the board reaches too low.
    if (portrait) logo.y = std::min(logo.y, rankBoard->BottomEdge() - kLogoUnderBoard);
    TitleImg->SetLocalPosition(logo);
    TitleImg->SetLocalScale(portrait ? kPortraitLogoScale : 1);
}

void TitleManager::PlaceSystemMsg() {
    // The default spot, which the cases below override in order: an open choice dialog first, then
    // the consent pages, then an active server button. For the last, a wide screen 720 high raises
    // the message from -180 to -112, while an upright one stays put, since its two steps of 84
    // already exceed 152.
    float messageY = AboveButtonsY();
    if (choicePopup->node->ActiveSelf()) {
        // Clear of the choice dialog, which it may have to explain.
        messageY = kUnderChoiceDialog;
    } else if (consent->IsShown()) {
        // Under the consent pages, whose start button stands where the sign-in buttons would; on a low screen as low
        // as it goes.
        const float half = UiElement::Of(SystemMsg)->Height() / 2;
        // The pages end at -292 and half the card is 36, so the message wants -336. A screen 720
        // high allows no lower than -316, which wins and may overlap the page a little; at 1280
        // the limit is -596 and -336 stands.
        messageY =
            std::max(TitleConsentPanel::BottomEdge() - kMessageGap - half, kMessageGap + half - UiScreen::Size().y / 2);
    } else if (const Ref<Node> serverBtn = StartBtnObj->Find("ServerBtn");
               StartBtnObj->ActiveSelf() && serverBtn && serverBtn->ActiveSelf()) {
        // Clear of the server button over the start button.
        messageY = std::max(messageY, ButtonsY() + kOverServerButton);
    }
    SystemMsg->SetLocalPosition({0, messageY, 0});
}

}  // namespace vorlane
