#include "game/app/settings/ChoiceRow.h"
#include "game/app/settings/PipSettingSlot.h"
#include "game/app/settings/UISetting.h"
#include "game/app/settings/UiWithDrawalPopup.h"

namespace vorlane {

namespace {

constexpr Vec2 kWindow{880, 680};
/// The room of a tab, whose root is at its centre.
constexpr Vec2 kTab{ChoiceRow::kSize.x, 8 * ChoiceRow::kPitch};
constexpr float kTabY = -72;
constexpr Vec2 kLanguageCell{kTab.x / 2, 56};
constexpr int kLanguagesInColumn = 8;

/// The list "Scroll View/Grid" of a tab's rows.
Ref<Grid> AddRows(Ref<Node> root, float height = kTab.y) {
    return Theme::List(root, "Scroll View", {0, (kTab.y - height) / 2, kTab.x, height}, {kTab.x, ChoiceRow::kPitch});
}

Ref<Label> AddValueRow(Ref<Node> rows, std::string name, const Wording& title) {
    const auto card = ChoiceRow::CreateCard(rows, std::move(name), title);
    return Theme::Body(card, "Value", "", {36, 0, 472, 40}).Left().Literal().Lines(1).Tint(Theme::kTitle);
}

Ref<Node> AddLinkedMark(Ref<Node> row, std::string name, const Wording& provider, Place place) {
    const auto mark = Theme::Inset(row, std::move(name), place);
    Theme::Icon(mark, "Icon", "ui_check", {-64, 0}, 28).Tint(Theme::kGood);
    Theme::Body(mark, "Label", provider, {12, 0, 120, 32}).Tint(Theme::kGood);
    return mark;
}

}  // namespace

void UISetting::BuildLayout() {
    Theme::Dim(this, CLICK(ManagerClosePopup));
    const auto window = Theme::Window(this, "Window", "UI_Setting_Title"_key, kWindow, CLICK(ManagerClosePopup));
    tabs = Theme::TopTabs(
        window, "Tabs",
        {"UI_Setting_Graphics"_key, "UI_Setting_Sound"_key, "UI_Setting_Language"_key, "UI_Setting_Account"_key},
        {0, 224, kTab.x, 56}, CLICK(OnClickTopTab));
    for (const char* name : {"Graphics", "Sound", "Language", "Account"}) {
        tabRoots.push_back(Theme::Group(window, name, {0, kTabY}));
    }
    BuildGraphicsTab(tabRoots.at(0));
    BuildSoundTab(tabRoots.at(1));
    BuildLanguageTab(tabRoots.at(2));
    BuildAccountTab(tabRoots.at(3));
    withdrawalPopup = UiWithDrawalPopup::Create(node);
}

void UISetting::BuildGraphicsTab(Ref<Node> root) {
    const Ref<Node> rows = AddRows(root)->node;
    qualityRow = ChoiceRow::Create(rows, "Quality", "UI_Setting_Quality"_key,
                                   {"30 FPS", "45 FPS", "60 FPS", "UI_Setting_UltraLow"_key}, CLICK(SettingResloution));
    qualityRow->title->SetWidth(280);
    effectRow = ChoiceRow::CreateOnOff(rows, "Effect", "UI_Setting_Effect"_key, CLICK(SettingEffect));
    damageTextRow = ChoiceRow::CreateOnOff(rows, "DamageText", "UI_Setting_DamageText"_key, CLICK(SettingDamageText));
    cameraShakeRow =
        ChoiceRow::CreateOnOff(rows, "CameraShake", "UI_Setting_CameraShake"_key, CLICK(SettingCameraShake));
    vibrationRow = ChoiceRow::CreateOnOff(rows, "Vibration", "UI_Setting_Vibration"_key, CLICK(SettingVibration));
    tagRow = ChoiceRow::CreateOnOff(rows, "Tags", "UI_Setting_Tags"_key, CLICK(SettingInGameHPGaugeOrNickName));
    sleepRow = ChoiceRow::Create(rows, "AutoSleep", "UI_Setting_AutoSleep"_key,
                                 {"UI_Setting_Never"_key, "UI_Setting_Sleep5"_key, "UI_Setting_Sleep15"_key},
                                 CLICK(SettingAutoSleepMode));
    PipSettingSlot::Create(rows);
}

void UISetting::BuildSoundTab(Ref<Node> root) {
    SoundRoot = root;
    const Ref<Node> rows = AddRows(root)->node;
    for (const auto& [name, title] : {std::pair("Music", "UI_Setting_Music"_key), {"Effects", "UI_Setting_Sfx"_key}}) {
        const auto card = ChoiceRow::CreateCard(rows, name, title);
        const Ref<Slider> slider = Theme::SliderBar(card, "Slider", {92, 0, 344, 24});
        slider->label = Theme::Body(card, "Value", "", {376, 0, 56, 32}).Tint(Theme::kTitle);
        slider->onChange.Set(CLICK(SettingSound, slider));
        slider->onRelease.Set(CLICK(OnValueChangeSoundSlide, slider));
        Theme::IconButton(card, "Min", "setting_mute", {-128, 0}, 40, CLICK(OnClickMinSound, slider));
        Theme::IconButton(card, "Max", "setting_loud", {312, 0}, 40, CLICK(OnClickMaxSound, slider));
        soundSliders.push_back(slider);
    }
}

void UISetting::BuildLanguageTab(Ref<Node> root) {
    constexpr float kListHeight = kLanguagesInColumn * kLanguageCell.y;
    Theme::Caption(root, "Heading", "UI_Setting_Language_Hint"_key, {0, kTab.y / 2 - 20, kTab.x, 32});
    languageGrid =
        Theme::List(root, "Scroll View", {0, (kListHeight - kTab.y) / 2, kTab.x, kListHeight}, kLanguageCell);
    languageGrid->columnFirst = true;
    languageGrid->perLine = kLanguagesInColumn;
    AddLanguageRows();
}

void UISetting::AddLanguageRow(const std::string& name, const std::string& label) {
    const auto row = Theme::Card(languageGrid, name, {Vec2::Zero, kLanguageCell - Vec2(8, 6)});
    Theme::Clickable(row, CLICK(OnClickCheckBox, name));
    const auto box = Theme::Inset(row, "Box", {-172, 0, 34, 34});
    Theme::Body(row, "Label", label, {28, 0, 328, 44}).Left();
    CheckBoxObj.push_back(row);
    CheckMarkObj.push_back(Theme::Icon(box, "Mark", "ui_check", {0, 0}, 28).Tint(Theme::kGood));
}

void UISetting::BuildAccountTab(Ref<Node> root) {
    const Ref<Node> rows = AddRows(root, 5 * ChoiceRow::kPitch)->node;
    nickNameTxt = AddValueRow(rows, "NickName", "UI_Setting_NickName"_key);
    userIdTxt = AddValueRow(rows, "UserId", "UI_Setting_UserId"_key);
    BuildLinkRow(rows);
    pushRow = ChoiceRow::CreateOnOff(rows, "Push", "UI_Setting_Push"_key, CLICK(OnClickPushAlarm));
    BuildCouponUi(rows);
    BuildAccountButtons(root);
}

void UISetting::EnsureUuidCopyButton() {
    if (_uuidCopyBtn) return;
    _uuidCopyBtn = Theme::SecondButton(userIdTxt->node->Parent(), "UuidCopyBtn", "UI_Copy"_key, {360, 0, 96, 40},
                                       CLICK(OnClickCopyUuid))
                       .Font(20);
}

void UISetting::BuildLinkRow(Ref<Node> rows) {
    const Place google(124, 0, 184, 44);
    const Place apple(316, 0, 184, 44);
    const auto row = ChoiceRow::CreateCard(rows, "Link", "UI_Setting_Link"_key);
    googleLinkBtn =
        Theme::MainButton(row, "Google", "UI_Setting_Link_Google"_key, google, CLICK(OnClickGoogleLogin)).Font(20);
    appleLinkBtn =
        Theme::MainButton(row, "Apple", "UI_Setting_Link_Apple"_key, apple, CLICK(OnClickAppleLogin)).Font(20);
    googleLinkedMark = AddLinkedMark(row, "GoogleLinked", "UI_Setting_Link_Google"_key, google);
    appleLinkedMark = AddLinkedMark(row, "AppleLinked", "UI_Setting_Link_Apple"_key, apple);
}

void UISetting::BuildCouponUi(Ref<Node> rows) {
    // Hidden for as long as there is no shop to redeem a coupon.
    const auto row = Theme::Card(rows, "Coupon", {Vec2::Zero, ChoiceRow::kSize}).Hidden();
    couponInput = Theme::InputBox(row, "CouponInput", "UI_COUPON_PLACEHOLDER"_key, {-96, 0, 624, 44}, kCouponLength);
    couponInput->onSubmit.Set(CLICK(OnClickCouponRedeem));
    Theme::MainButton(row, "couponBttn", "UI_COUPON"_key, {316, 0, 184, 44}, CLICK(OnClickCouponRedeem)).Font(20);
}

void UISetting::BuildAccountButtons(Ref<Node> root) {
    constexpr float kLinkPitch = 168;
    const auto links = Theme::Cells(root, "Links", {0, -100}, {kLinkPitch, 56});
    const auto addLink = [&](std::string name, const Wording& caption, Click onClick) -> Ref<Node> {
        return Theme::FaceButton(links, std::move(name), "ui_btn_navy", caption, {0, 0, kLinkPitch - 8, 56},
                                 std::move(onClick))
            .Font(18);
    };
    addLink("Support", "UI_Setting_Support"_key, CLICK(OnClickCenter));
    addLink("Lounge", "UI_Setting_Lounge"_key, CLICK(OnClickLounge));
    addLink("Terms", "UI_Setting_Terms"_key, CLICK(OnClickProvision));
    addLink("Privacy", "UI_Setting_Privacy"_key, CLICK(OnClickPrivacy));
    privacyOptionsBtn = addLink("PrivacyOptions", "UI_Setting_AdConsent"_key, CLICK(OnClickEUGDPR));

    Theme::Divider(root, {0, -156}, kTab.x);
    Theme::SecondButton(root, "SignOut", "UI_SettingButton11"_key, {-136, -208, 256, 60}, CLICK(OnClickSignOut));
    Theme::DangerButton(root, "Withdraw", "UI_Setting_Withdraw"_key, {136, -208, 256, 60},
                        CLICK(OnClickAccountWithdrawal));
}

}  // namespace vorlane
