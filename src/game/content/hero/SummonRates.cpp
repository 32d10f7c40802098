// The table of each grade's rate at each summon level.
#include <algorithm>
#include <ranges>

#include "base/Encoding.h"
#include "base/Format.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Application.h"
#include "platform/cloud/Cloud.h"
#include "platform/web/WebView.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kFadeSeconds = 0.1f;
constexpr int kRatesGuideKey = 17;
// Rows with a key of 10000 or less are not level rows, and SetPercentage passes over them.
constexpr int kLevelRowsAbove = 10'000;

/// The rates of the grades up to `grades`, one a line under the level.
std::string RatesColumn(const Tables::Gacha& row, int level, bool isPlayers, int grades) {
    std::string text = Format(isPlayers ? "[f6cc5a]LV{0}[-]   \n" : "[a38260]LV{0}[-]\n", level);
    // The count is kept from going below 0, which std::views::take does not accept. With eight
    // rates and six grades, the first six are listed; a count larger than the list shows all of
    // it.
    for (const float rate : row.ItemRate | std::views::take(std::max(grades, 0))) {
        text += Format(isPlayers ? "[3bd834]{0}[-]\n" : "[d2c09a]{0}[-]\n",
                       rate == 0 ? "-  " : Utility::PercentText(Format("{0}", rate)));
    }
    return text;
}

}  // namespace

void UISummonRenewal::OpenPercentage() {
    Growth::Play(SOUND_EFFECT::NO_5);
    // Takes no time, so the panel is visible at once, while closing fades it over 0.1 s. Both work
    // on the alpha alone.
    TweenAlpha::Begin(PercentageInfoPanel->node, 0, 1);
    ShowRatesOf(TypeIndex());
    ArrangeRates();
    Growth::CountGuideMission(GUIDE_MISSION_TYPE::OPEN_POPUP, kRatesGuideKey);
}

void UISummonRenewal::ClosePercentagePopUp() {
    TweenAlpha::Begin(PercentageInfoPanel->node, kFadeSeconds, 0);
}

void UISummonRenewal::PercentageTopTab(int band) {
    Growth::Play(SOUND_EFFECT::NO_34);
    // Changes the band and keeps the type. PercentageLeftTab does the reverse: it changes the type
    // and goes back to the band of the player's level in it.
    top = band;
    SetPercentage();
}

void UISummonRenewal::PercentageLeftTab(int type) {
    Growth::Play(SOUND_EFFECT::NO_34);
    ShowRatesOf(type);
}

/// At the band in which the player's level lies.
void UISummonRenewal::ShowRatesOf(int type) {
    left = type;
    // Levels count from 1 and bands from 0, hence the subtraction: if a band held ten levels,
    // level 10 would give 9 / 10 = 0 and level 11 would give 1. The maximum puts level 0 in the
    // first band.
    top = std::max(AccountManager::Instance()->GetSummonLevel(type) - 1, 0) / kLevelsInBand;
    SetPercentage();
}

// Redraws the whole table from left and top, so both have to be set before the call.
void UISummonRenewal::SetPercentage() {
    const int playerLevel = AccountManager::Instance()->GetSummonLevel(left);
    bandTabs->Select(top);
    rateTypeTabs->Select(left);
    titleTxt->SetText(Utility::FmtSafe(UiManager::GetText("UI_SUMMON_RATE_LEVEL_TITLE"),
                                       UiManager::GetText(Format("UI_SUMMON_TYPE_{0}", left + 1)), playerLevel));
    const int grades = DisplayGradeOf(left);
    for (const std::vector<Ref<Node>>* rows : {&ChildsObjects, &lowerGradeRows}) {
        // Grades count from 1 and the rows from 0. Both lists of rows follow the same limit, so
        // they stay in step with the lines that RatesColumn writes.
        for (int grade = 1; grade <= std::ssize(*rows); ++grade) SetShown(rows->at(grade - 1), grade <= grades);
    }

    int level = 0;
    for (const Tables::Gacha& row : Tables::Gacha::data()) {
        // The table counts types from 1, left from 0.
        if (row.Type != left + 1 || row.key <= kLevelRowsAbove) continue;
        // A row's level is its place among the rows of its type, so these must stand in the table
        // in order of level. The column uses the count before the increment and the label the one
        // after: the first row gets column 0 in band 0 and the label LV1.
        const int column = level++ - top * kLevelsInBand;
        if (column >= 0 && column < kLevelsInBand) {
            LvLabels.at(column)->SetText(RatesColumn(row, level, level == playerLevel, grades));
        }
    }
}

int UISummonRenewal::DisplayGradeOf(int type) const {
    // Equipment of mercenaries and of pets has limits of its own; every other type shares
    // ItemDisplayGrade.
    switch (static_cast<SUMMON_TYPE_RENEWAL>(type)) {
        case SUMMON_TYPE_RENEWAL::MERCENARY_ITEM: return MercenaryItemDisplayGrade;
        case SUMMON_TYPE_RENEWAL::PET_ITEM: return PetItemDisplayGrade;
        default: return ItemDisplayGrade;
    }
}

void UISummonRenewal::OnClickViewChanceUrl() {
    const std::string url = Format("{0}?lang={1}", Cloud::Url("/summonRates"), UrlEncode(Utility::GetLangForNotice()));
    const auto fail = [](const auto&...) { UISystem::Toast("UI_SUMMON_RATES_FAILED"); };
    // Only a backend outside the game can be opened in the browser; for an embedded one the page
    // is shown in a web view below.
    if (!Cloud::Client().IsEmbedded()) {
        if (!Application::OpenUrl(url)) fail();
        return;
    }

    // No browser can reach a backend that lives inside the game.
    ratesPage = std::make_shared<WebView>();
    // The handlers are attached before Load, so that a failure early in loading is reported too.
    ratesPage->Failed.Add(fail);
    ratesPage->StatusFailed.Add(fail);
    // Any message from the page closes it, whatever the text: dropping the pointer lets go of the
    // view.
    ratesPage->MessageReceived.Add(Bind([this](const std::string&) { ratesPage.reset(); }));
    ratesPage->SetVisible(true);
    ratesPage->Load(url);
}

}  // namespace vorlane
