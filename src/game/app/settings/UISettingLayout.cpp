#include <algorithm>
#include <limits>
#include <utility>

#include "base/Numbers.h"
#include "game/app/settings/ChoiceRow.h"
#include "game/app/settings/PipSettingSlot.h"
#include "game/app/settings/UISetting.h"
#include "game/app/settings/UiWithDrawalPopup.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Panel.h"
#include "widgets/ScrollView.h"
#include "widgets/UiScreen.h"

namespace vorlane {

namespace {

constexpr Vec2 kWindow{880, 680};
/// The room of a tab, whose root is at its centre.
constexpr Vec2 kTab{ChoiceRow::kSize.x, 8 * ChoiceRow::kPitch};
/// The rows stand as far below the tabs as above the window's foot.
constexpr float kTabY = -75;
constexpr Vec2 kLanguageCell{kTab.x / 2, 56};
constexpr int kLanguagesInColumn = 8;
/// The auto-sleep's three choices, each as wide as three of them take the quality's four choices' room.
constexpr float kWideSleepSlot = 160;
constexpr float kTabsY = 224;
constexpr float kTabsHeight = 56;
constexpr float kLanguageHeadingHeight = 32;
constexpr float kLinksY = -100;
/// The rows of the account tab, the hidden ones too.
constexpr int kAccountRows = 5;
constexpr Vec2 kLinkCell{168, 56};
/// Where the divider above the sign-out buttons stands when every row of the account tab is shown.
constexpr float kAccountFootY = -156;
/// Between the links and the sign-out buttons below them.
constexpr float kFootGap = 32;
/// Kept between a window's top and the screen's.
constexpr float kScreenMargin = 16;

// Upright, the window is narrower and taller, and each row holds its title above its controls. The rows keep the
// theme's margin from the tabs above them and from the window's foot below.
constexpr Vec2 kUprightWindow{672, 1064};
constexpr Vec2 kUprightCard{624, 102};
constexpr float kUprightPitch = 110;
constexpr Vec2 kUprightTab{kUprightCard.x, 8 * kUprightPitch};
constexpr float kUprightTabsY = 416;
constexpr float kUprightTabY = -76;
constexpr Vec2 kUprightLanguageCell{kUprightTab.x / 2, 64};
constexpr float kUprightTitleWidth = kUprightCard.x - 32;
/// How far a row's title rises and its controls sink.
constexpr float kUprightLift = 23;
constexpr float kUprightLinksY = -160;

/// Moves a node by an offset.
void Shift(Ref<Node> node, Vec2 by) {
    const Vec3 at = node->LocalPosition();
    node->SetLocalPosition({at.x + by.x, at.y + by.y, at.z});
}

/// The list "Scroll View/Grid" of a tab's rows.
Ref<Grid> AddRows(Ref<Node> root, float height = kTab.y) {
    return Theme::List(root, "Scroll View", {0, (kTab.y - height) / 2, kTab.x, height}, {kTab.x, ChoiceRow::kPitch});
}

constexpr Place kValue{36, 0, 472, 40};

Ref<Label> AddValueRow(Ref<Node> rows, std::string name, const Wording& title) {
    const auto card = ChoiceRow::CreateCard(rows, std::move(name), title);
    return Theme::Body(card, "Value", "", kValue).Left().Literal().Lines(1).Tint(Theme::kTitle);
}

/// The top and foot of what a tab shows, in the window's space.
std::pair<float, float> ShownSpan(Ref<Node> root, Ref<Node> window) {
    float top = -std::numeric_limits<float>::infinity();
    float foot = std::numeric_limits<float>::infinity();
    const auto take = [&](const UiElement& piece) {
        if (!piece.IsVisible()) return;
        const Rect box = piece.BoxIn(window);
        top = std::max(top, box.Max().y);
        foot = std::min(foot, box.Min().y);
    };
    // Cards and buttons, and a heading above them.
    for (const Ref<Sprite>& piece : root->GetAllInChildren<Sprite>(Search::ActiveOnly)) take(*piece);
    for (const Ref<Label>& text : root->GetAllInChildren<Label>(Search::ActiveOnly)) {
        if (!text->PlainText().empty()) take(*text);
    }
    return {top, foot};
}

/// The rows of a list that are shown.
int ShownRows(Ref<Grid> grid) {
    return static_cast<int>(std::ranges::count_if(grid->node->Children(), &Node::ActiveSelf));
}

Ref<Node> AddLinkedMark(Ref<Node> row, std::string name, const Wording& provider, Place place) {
    const auto mark = Theme::Inset(row, std::move(name), place);
    Theme::Icon(mark, "Icon", "ui_check", {-64, 0}, 28).Tint(Theme::kGood);
    Theme::Body(mark, "Label", provider, {12, 0, 120, 32}).Tint(Theme::kGood);
    return mark;
}

}  // namespace

void UISetting::BuildLayout() {
    // The popup lays itself out for an upright screen, instead of being shrunk to fit.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    const auto window = Theme::ModalWindow(this, "Window", "UI_Setting_Title"_key, kWindow, CLICK(ManagerClosePopup));
    tabs = Theme::TopTabs(
        window, "Tabs",
        {"UI_Setting_Graphics"_key, "UI_Setting_Sound"_key, "UI_Setting_Language"_key, "UI_Setting_Account"_key},
        {0, kTabsY, kTab.x, kTabsHeight}, CLICK(OnClickTopTab));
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
    rowLists.push_back(AddRows(root));
    const Ref<Node> rows = rowLists.back()->node;
    qualityRow = ChoiceRow::Create(
        rows, "Quality", "UI_Setting_Quality"_key,
        {"UI_Setting_Fps30"_key, "UI_Setting_Fps45"_key, "UI_Setting_Fps60"_key, "UI_Setting_UltraLow"_key},
        CLICK(SettingResloution));
    qualityRow->title->SetWidth(280);
    effectRow = ChoiceRow::CreateOnOff(rows, "Effect", "UI_Setting_Effect"_key, CLICK(SettingEffect));
    damageTextRow = ChoiceRow::CreateOnOff(rows, "DamageText", "UI_Setting_DamageText"_key, CLICK(SettingDamageText));
    cameraShakeRow =
        ChoiceRow::CreateOnOff(rows, "CameraShake", "UI_Setting_CameraShake"_key, CLICK(SettingCameraShake));
    vibrationRow = ChoiceRow::CreateOnOff(rows, "Vibration", "UI_Setting_Vibration"_key, CLICK(SettingVibration));
    tagRow = ChoiceRow::CreateOnOff(rows, "Tags", "UI_Setting_Tags"_key, CLICK(SettingInGameHPGaugeOrNickName));
    // Three choices take the room of the quality's four, so that "Never" reads whole at full size in every language.
    sleepRow = ChoiceRow::Create(rows, "AutoSleep", "UI_Setting_AutoSleep"_key,
                                 {"UI_Setting_Never"_key, "UI_Setting_Sleep5"_key, "UI_Setting_Sleep15"_key},
                                 CLICK(SettingAutoSleepMode), kWideSleepSlot);
    sleepRow->title->SetWidth(qualityRow->title->Size().x);
    PipSettingSlot::Create(rows);
}

void UISetting::BuildSoundTab(Ref<Node> root) {
    SoundRoot = root;
    rowLists.push_back(AddRows(root));
    const Ref<Node> rows = rowLists.back()->node;
    for (const auto& [name, title] : {std::pair("Music", "UI_Setting_Music"_key), {"Effects", "UI_Setting_Sfx"_key}}) {
        const auto card = ChoiceRow::CreateCard(rows, name, title);
        const Ref<Slider> slider = Theme::SliderBar(card, "Slider", {92, 0, 344, 24});
        slider->label = Theme::Body(card, "Level", "", {376, 0, 56, 32}).Tint(Theme::kTitle);
        slider->onChange.Set(CLICK(SettingSound, slider));
        slider->onRelease.Set(CLICK(OnValueChangeSoundSlide, slider));
        Theme::IconButton(card, "Min", "setting_mute", {-128, 0}, 40, CLICK(OnClickMinSound, slider));
        Theme::IconButton(card, "Max", "setting_loud", {312, 0}, 40, CLICK(OnClickMaxSound, slider));
        soundSliders.push_back(slider);
    }
}

void UISetting::BuildLanguageTab(Ref<Node> root) {
    constexpr float kListHeight = kLanguagesInColumn * kLanguageCell.y;
    Theme::Caption(root, "Heading", "UI_Setting_Language_Hint"_key,
                   {0, kTab.y / 2 - 20, kTab.x, kLanguageHeadingHeight});
    languageGrid =
        Theme::List(root, "Scroll View", {0, (kListHeight - kTab.y) / 2, kTab.x, kListHeight}, kLanguageCell);
    languageGrid->columnFirst = true;
    languageGrid->perLine = kLanguagesInColumn;
    AddLanguageRows();
}

void UISetting::AddLanguageRow(const std::string& name, const std::string& label) {
    const auto row = Theme::Card(languageGrid, name, {Vec2::Zero, kLanguageCell - Vec2(8, 6)});
    Theme::Clickable(row, CLICK(OnClickCheckBox, name));
    const auto tick = Theme::TickBox(row, "Box", {-172, 0});
    Theme::Body(row, "Label", label, {28, 0, 328, 44}).Left();
    CheckBoxObj.push_back(row);
    CheckMarkObj.push_back(tick);
}

void UISetting::BuildAccountTab(Ref<Node> root) {
    rowLists.push_back(AddRows(root, kAccountRows * ChoiceRow::kPitch));
    const Ref<Node> rows = rowLists.back()->node;
    nickNameTxt = AddValueRow(rows, "NickName", "UI_Setting_NickName"_key);
    userIdTxt = AddValueRow(rows, "UserId", "UI_Setting_UserId"_key);
    BuildLinkRow(rows);
    pushRow = ChoiceRow::CreateOnOff(rows, "Push", "UI_Setting_Push"_key, CLICK(OnClickPushAlarm));
    BuildCouponUi(rows);
    BuildAccountButtons(root);
}

void UISetting::EnsureUuidCopyButton() {
    if (_uuidCopyBtn) return;
    const Ref<Node> card = userIdTxt->node->Parent();
    _uuidCopyBtn =
        Theme::SecondButton(card, "UuidCopyBtn", "UI_Copy"_key, {360, 0, 96, 40}, CLICK(OnClickCopyUuid)).Font(20);
    // A row already in its upright shape takes the new button along.
    if (std::ranges::find(uprightCards, card, &std::pair<Ref<Node>, float>::first) != uprightCards.end()) {
        Shift(_uuidCopyBtn, {(kUprightCard.x - ChoiceRow::kSize.x) / 2, -kUprightLift});
    }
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
    constexpr float kLinkPitch = kLinkCell.x;
    const auto links = Theme::Cells(root, "Links", {0, kLinksY}, kLinkCell);
    const auto addLink = [&](std::string name, const Wording& caption, Click onClick) -> Ref<Node> {
        return Theme::PlainButton(links, std::move(name), caption, {0, 0, kLinkPitch - 8, 56}, std::move(onClick))
            .Font(18);
    };
    addLink("Support", "UI_Setting_Support"_key, CLICK(OnClickCenter));
    addLink("Lounge", "UI_Setting_Lounge"_key, CLICK(OnClickLounge));
    addLink("Terms", "UI_Setting_Terms"_key, CLICK(OnClickProvision));
    addLink("Privacy", "UI_Setting_Privacy"_key, CLICK(OnClickPrivacy));
    privacyOptionsBtn = addLink("PrivacyOptions", "UI_Setting_AdConsent"_key, CLICK(OnClickEUGDPR));

    Theme::Divider(root, {0, kAccountFootY}, kTab.x);
    Theme::SecondButton(root, "SignOut", "UI_SettingButton11"_key, {-136, -208, 256, 60}, CLICK(OnClickSignOut));
    Theme::DangerButton(root, "Withdraw", "UI_Setting_Withdraw"_key, {136, -208, 256, 60},
                        CLICK(OnClickAccountWithdrawal));
}

void UISetting::ShapeCard(Ref<Node> card, bool upright) {
    const auto kept = std::ranges::find(uprightCards, card, &std::pair<Ref<Node>, float>::first);
    if ((kept != uprightCards.end()) == upright) return;

    // The title keeps to the left edge and rises; the controls keep to the right edge and sink.
    const float sign = upright ? 1 : -1;
    const Vec2 edge{(ChoiceRow::kSize.x - kUprightCard.x) / 2 * sign, kUprightLift * sign};
    const Ref<Label> title = card->Find<Label>("ResolutionTxt");
    if (upright) {
        uprightCards.emplace_back(card, title->Size().x);
        title->SetWidth(kUprightTitleWidth);
    } else {
        title->SetWidth(kept->second);
        uprightCards.erase(kept);
    }
    UiElement::Of(card)->SetSize(upright ? kUprightCard : ChoiceRow::kSize);
    const float titleX = title->node->LocalPosition().x + edge.x;
    for (const Ref<Node>& part : card->Children()) {
        if (part == title->node) {
            Shift(part, edge);
        } else if (part->Name() == "Value") {
            // A value below its title starts where the title does.
            const Vec3 at = part->LocalPosition();
            part->SetLocalPosition({upright ? titleX : kValue.center.x - kValue.size.x / 2, at.y - edge.y, at.z});
        } else {
            Shift(part, -edge);
        }
    }
}

void UISetting::ArrangeForScreen(bool force) {
    const bool upright = UiScreen::IsPortrait();
    if (!force && upright == arrangedUpright) {
        if (UiScreen::Size().y != fittedHeight) FitWindowToTab();
        return;
    }
    arrangedUpright = upright;

    const Vec2 tab = upright ? kUprightTab : kTab;
    const Ref<Node> window = tabRoots.front()->Parent();
    const Vec2 windowSize = upright ? kUprightWindow : kWindow;
    Theme::ResizeWindow(window, windowSize);

    // The tabs share the width of the rows.
    const float tabsY = upright ? kUprightTabsY : kTabsY;
    tabs->node->SetLocalPosition({0, tabsY, 0});
    UiElement::Of(tabs->node)->SetWidth(tab.x);
    const int tabCount = tabs->Count();
    const float step = (tab.x + 8) / static_cast<float>(tabCount);
    for (int index = 0; index < tabCount; ++index) {
        const Ref<Node> one = tabs->node->Child(index);
        one->SetLocalPosition({(static_cast<float>(index) - static_cast<float>(tabCount - 1) / 2) * step, 0, 0});
        const Vec2 size{step - 8, kTabsHeight};
        UiElement::Of(one)->SetSize(size);
        UiElement::Of(one->Find("On"))->SetSize(size);
        UiElement::Of(one->Find("Label"))->SetSize(size - Vec2(16, 8));
    }
    for (const Ref<Node>& root : tabRoots) root->SetLocalPosition({0, upright ? kUprightTabY : kTabY, 0});

    // Every row, the ones that are hidden or made at run time too.
    for (const Ref<Node>& root : tabRoots) {
        for (const Ref<Label>& title : root->GetAllInChildren<Label>()) {
            if (title->node->Name() == "ResolutionTxt") ShapeCard(title->node->Parent(), upright);
        }
    }
    const float pitch = upright ? kUprightPitch : ChoiceRow::kPitch;
    // The account's hidden rows take no room, and what lies below them closes up.
    const int accountRows = ShownRows(rowLists.at(2));
    // Upright, the links take two lines, and keep a little more room from the rows above.
    const float accountLift =
        accountRows < kAccountRows ? static_cast<float>(kAccountRows - accountRows) * pitch - (upright ? 16 : 0) : 0;
    const std::array heights{tab.y, static_cast<float>(ShownRows(rowLists.at(1))) * pitch,
                             static_cast<float>(accountRows) * pitch};
    for (std::size_t index = 0; index < rowLists.size(); ++index) {
        const float height = heights.at(index);
        Theme::FitList(rowLists.at(index), {0, (tab.y - height) / 2, tab.x, height}, {tab.x, pitch});
    }

    // Languages: two columns of eight, below their heading.
    const Vec2 cell = upright ? kUprightLanguageCell : kLanguageCell;
    const Ref<Node> languages = tabRoots.at(2);
    const float headingY = tab.y / 2 - 20;
    languages->Find("Heading")->SetLocalPosition({0, headingY, 0});
    UiElement::Of(languages->Find("Heading"))->SetWidth(tab.x);
    const float listHeight = kLanguagesInColumn * cell.y;
    const float listTop = headingY - kLanguageHeadingHeight / 2 - 8;
    Theme::FitList(languageGrid, {0, listTop - listHeight / 2, tab.x, listHeight}, cell);
    for (const Ref<Node>& row : CheckBoxObj) {
        UiElement::Of(row)->SetSize(cell - Vec2(8, 6));
        row->Find("Box")->SetLocalPosition({-cell.x / 2 + 36, 0, 0});
        const Ref<Label> label = row->Find<Label>("Label");
        label->node->SetLocalPosition({-cell.x / 2 + 72, 0, 0});
        label->SetWidth(cell.x - 88);
    }

    // Account: upright the links break into two even lines, and the buttons below move with them.
    const Ref<Node> account = tabRoots.at(3);
    const Ref<Grid> links = account->Find<Grid>("Links");
    const auto shownLinks =
        std::ranges::count_if(links->node->Children(), [](const Ref<Node>& link) { return link->ActiveSelf(); });
    links->perLine = upright ? static_cast<int>(shownLinks + 1) / 2 : 0;
    const float linksY = upright ? kUprightLinksY : kLinksY;
    links->node->SetLocalPosition({0, linksY + accountLift, 0});
    links->Reposition();
    // The sign-out buttons follow the links, and the window ends below them; on a wide screen never lower than where
    // they stand below every row.
    float linksFoot = linksY + accountLift;
    for (const Ref<Node>& link : links->node->Children()) {
        if (link->ActiveSelf()) linksFoot = std::min(linksFoot, UiElement::Of(link)->BoxIn(account).Min().y);
    }
    const float follow = linksFoot - kFootGap;
    const float below = upright ? follow : std::max(follow, kAccountFootY);
    for (const Ref<Node>& part : account->Children()) {
        if (part->Name() == "SignOut" || part->Name() == "Withdraw") {
            part->SetLocalPosition({part->LocalPosition().x, below - 52, 0});
        } else if (part != links->node && part != rowLists.at(2)->node->Parent()->Parent()) {
            part->SetLocalPosition({0, below, 0});
            UiElement::Of(part)->SetWidth(tab.x);
        }
    }
    FitWindowToTab();
}

void UISetting::FitWindowToTab() {
    const Ref<Node> window = tabRoots.front()->Parent();
    const bool upright = arrangedUpright;
    const Vec2 full = upright ? kUprightWindow : kWindow;
    const float tabsY = upright ? kUprightTabsY : kTabsY;
    const float rootsY = upright ? kUprightTabY : kTabY;
    // The full window on a short upright screen is shrunk to fit it about its centre, and a shorter one is not, so
    // its top comes down as far as it must to stay in sight.
    const float screenTop = UiScreen::Size().y / 2 - kScreenMargin;
    fittedHeight = UiScreen::Size().y;
    const auto place = [&](float spare) {
        const float height = full.y - spare;
        Theme::ResizeWindow(window, {full.x, height});
        // The top stays, and the tabs with it.
        const float y = spare / 2 + height / 2 > screenTop ? std::max(screenTop - height / 2, 0.0f) : spare / 2;
        window->SetLocalPosition({0, y, 0});
        tabs->node->SetLocalPosition({0, tabsY - spare / 2, 0});
        for (const Ref<Node>& root : tabRoots) root->SetLocalPosition({0, rootsY - spare / 2, 0});
        for (const Ref<UiElement>& element : window->GetAllInChildren<UiElement>()) element->UpdateAnchors();
    };
    place(0);
    const int tab = tabs->Selected();
    if (tab < 0 || tab >= std::ssize(tabRoots)) return;

    // The window ends as far below the tab's last row as the rows stand below the tabs.
    const auto [top, foot] = ShownSpan(tabRoots.at(tab), window);
    if (top < foot) return;
    const float tabsFoot = UiElement::Of(tabs->node)->BoxIn(window).Min().y;
    const float spare = (foot - (tabsFoot - top)) + full.y / 2;
    place(Clamp(spare, 0.0f, full.y / 2));
}

}  // namespace vorlane
