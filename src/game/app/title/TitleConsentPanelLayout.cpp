/*
 * Builds the consent panel as two windows over one dimmed page: the terms with their tick rows,
 * and the notice that confirms a push choice. The ticks are kept as the mark nodes that the click
 * handlers switch. Texts left empty here are filled in when the panel's state is set.
 */
#include "game/app/title/TitleConsentPanel.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kRowRight = 296;
constexpr float kIndent = 32;

/// A line with a tick box, all of which takes the tap. Gives the tick, which is off.
Ref<Node> MarkRow(Under page, std::string name, const Wording& text, float y, int level, Click onClick) {
    // Rows share their right edge and an indent only moves the left one. Level 0 starts at -296
    // and is 592 wide; level 1 starts at -264, is 560 wide and has its middle at 16.
    const float left = -kRowRight + kIndent * static_cast<float>(level);
    const float width = kRowRight - left;
    const auto row = Theme::Area(page, std::move(name), {left + width / 2, y, width, 48});
    TouchArea::Of(row)->onClick.Set(std::move(onClick));

    const auto tick = Theme::TickBox(row, "Box", {24 - width / 2, 0});
    // The label ends at 192 on the page at either level, clear of the detail buttons, which begin
    // at 200.
    Theme::Body(row, "Label", text, {-24, 0, width - 160, 40}).Left();
    return tick.Hidden();
}

}  // namespace

void TitleConsentPanel::BuildLayout() {
    // Invisible through alpha, not hidden, because IsShown reads the alpha.
    TermsPanel = Theme::Page(this, "TermsPanel").Alpha(0);
    Theme::Dim(TermsPanel);
    BuildTermsPage();
    BuildNoticePage();
}

void TitleConsentPanel::BuildTermsPage() {
    const auto page = Theme::Window(TermsPanel, "TermsBg", "Title_UI_Provision_Title"_key, kTermsPageSize);
    TermsBgObj = page;

    Theme::Card(page, "AllBack", {0, 180, 624, 64});
    AllAgreeCheckObj = MarkRow(page, "AllAgree", "Title_UI_Provision_All"_key, 180, 0, CLICK(OnClickAllAgreeCheck));

    // Spans 132 down to -172, behind the five rows, which are 56 apart.
    Theme::Inset(page, "ListBack", {0, -20, 624, 304});
    TermsCheckObj = MarkRow(page, "AllTerms", "Title_UI_Provision_Terms"_key, 92, 0, CLICK(OnClickTermsCheck));
    ServiceTermsCheckObj =
        MarkRow(page, "ServiceTerms", "Title_UI_Provision_Service"_key, 36, 1, CLICK(OnClickServiceTermsCheck));
    PrivateCheckObj = MarkRow(page, "Privacy", "Title_UI_Provision_Privacy"_key, -20, 1, CLICK(OnClickPrivateCheck));
    AdAlarmCheckObj = MarkRow(page, "AdAlarm", "Title_UI_Provision_AdPush"_key, -76, 0, CLICK(OnClickAdAlarmCheck));
    NightAlarmCheckObj =
        MarkRow(page, "NightAlarm", "Title_UI_Provision_NightPush"_key, -132, 0, CLICK(OnClickNightAlarmCheck));

    Theme::SecondButton(page, "ServiceDetail", "Title_UI_Provision_View"_key, {248, 36, 96, 44},
                        CLICK(OnClickServiceTermsDetail));
    Theme::SecondButton(page, "PrivacyDetail", "Title_UI_Provision_View"_key, {248, -20, 96, 44},
                        CLICK(OnClickPrivateDetail));
    // CheckObjState gives it its words, which depend on the required marks.
    TermsStartBtn = Theme::MainButton(page, "TermsStartBtn", "", {0, -232, 352, 68}, CLICK(OnClickTermsClose));
}

void TitleConsentPanel::BuildNoticePage() {
    const auto page = Theme::Window(TermsPanel, "TermsAlarmBg", "Title_UI_Game_Esc_Notification"_key, {608, 336});
    AlarmAgreeDateTxt = Theme::Body(page, "Date", "", {0, 56, 544, 32}).Tint(Theme::kMuted);
    AlarmAgreeTxt = Theme::Body(page, "Text", "", {0, -4, 544, 72});
    Theme::MainButton(page, "AlarmCloseBtn", "Title_UI_Game_Esc_Button1"_key, {0, -112, 232, 64},
                      CLICK(OnClickAlarmNoticeClose));
    // Hidden at first, so the panel opens on the terms page.
    TermsAlarmBgObj = page.Hidden();
}

}  // namespace vorlane
