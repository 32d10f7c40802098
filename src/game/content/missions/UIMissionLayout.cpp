#include "game/content/missions/InGameMissionSlot.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/missions/MissionSlot.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/missions/UIMission.h"
#include "game/content/missions/UprightGrowth.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/InGameUi.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScreenFit.h"
#include "widgets/ScrollView.h"
#include "widgets/Slider.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Narrow enough for an upright screen as it is.
constexpr Vec2 kWindow{680, 640};
constexpr float kInner = 632;
constexpr Vec2 kRow{kInner, 120};
constexpr Place kList{0, -44, kInner, 344};
constexpr float kFooterY = -264;
constexpr Place kButton{228, -14, 152, 56};

/// Below the guide's quest slot, which takes the place of missions in the HUD's corner.
constexpr float kBelowGuideSlot = -104;

}  // namespace

void UIMission::BuildLayout() {
    // The window grows itself on an upright screen, rather than being stacked.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    window = Theme::ModalWindow(this, "Window", "UI_MISSION"_key, kWindow, CLICK(OnClickClose))->node;
    tabs = Theme::TopTabs(window, "Tabs", {"DailyQuest"_key, "WeeklyQuest"_key, "MainQuest"_key, "SpecialQuest"_key},
                          {0, 220, kInner, 48});
    tabs->Tab(0)->onClick.Set(CLICK(OnClickTab1));
    tabs->Tab(1)->onClick.Set(CLICK(OnClickTab2));
    tabs->Tab(2)->onClick.Set(CLICK(OnClickTab4));
    tabs->Tab(3)->onClick.Set(CLICK(OnClickTab5));
    for (int tab = 0; tab < tabs->Count(); ++tab) {
        TabOnObj.at(tab) = tabs->Mark(tab);
        TabNewObjList.at(tab) = tabs->Dot(tab);
        GuideMissionArrowList.push_back(UiParts::GuideArrow(tabs->Tab(tab)));
    }
    // Special missions count only from their own guide quest on: until then their tab lies under a lock that says
    // which quest opens it, with a small padlock on its corner so that it still names what it locks.
    const Ref<Node> specialTab = tabs->Tab(kSpecialTab)->node;
    if (const Ref<LockBtn> lock = LockBtn::Make(specialTab, std::string(kSpecialMissions))) {
        Theme::CornerPadlock(specialTab, lock->node->Find("Icon"));
    }

    // The heading and the description keep a gap between them, however long the heading's name.
    missionTypeText = Theme::Heading(window, "Category", "", {-240, 168, 152, 40}).Left().Lines(1);
    missionDeco = Theme::Caption(window, "Description", "", {86, 168, 460, 48}).Left().Lines(2);

    const auto listBack = Theme::Inset(window, "ListBack", {kList.center, Vec2(kList.size) + Vec2(8, 8)});
    GridTrans = Theme::List(window, "Missions", kList, kRow);
    MissionScrollView = GridTrans->node->GetInParents<ScrollView>();

    AllRewardBtn = Theme::MainButton(window, "ClaimAll", "UI_MISSION_ALL_RECEIVE"_key, {212, kFooterY, 200, 56},
                                     CLICK(AllMissionReward));
    AllRewardTxt = AllRewardBtn->label;
    node->Add<UprightGrowth>()->Set(window, kWindow, GridTrans, listBack,
                                    {tabs->node, missionTypeText->node, missionDeco->node}, {AllRewardBtn->node});
}

void UIMission::SelectTabStrip(int position) {
    if (tabs && tabs->Selected() != position) tabs->Select(position);
}

Ref<MissionSlot> MissionSlot::Make(Ref<Node> list) {
    const auto card = Theme::Card(list, "Mission", {{}, kRow - Vec2(8, 8)});
    const Ref<MissionSlot> row = card->node->Add<MissionSlot>();
    row->MissionTitleTxt = Theme::Body(card, "Title", "", {-116, 32, 376, 30}).Left().Lines(1);
    row->MissionNewObj =
        Theme::Caption(card, "Over", "UI_MISSION_OVER"_key, {-16, 32, 160, 24}).Right().Tint(Theme::kGood)->node;

    const auto bar = Theme::Gauge(card, "Progress", Theme::kGold, {-116, -4, 376, 24});
    row->MissionProgressSlider = bar;
    row->MissionProgressTxt = bar->label;
    row->MissionPercentTxt = Theme::Caption(card, "Percent", "", {-116, -36, 376, 24}).Left();

    row->RewardItemGrid = Theme::Cells(card, "Rewards", {108, -4}, {76, 76});
    row->RewardItemGrid->node->SetLocalPosition(Vec2{108, -4});

    row->MissionIngBtnObj = Theme::FaceButton(card, "InProgress", "com_btn_012", "UI_MISSION_ING"_key, kButton)->node;
    row->MissionRewardBtnObj =
        Theme::MainButton(card, "Claim", "UI_MISSION_RECEIVE"_key, kButton, CLICK_ON(row, OnClickReward))->node;
    row->MissionDoneBtnObj = Theme::FaceButton(card, "Done", "com_btn_012", "UI_MISSION_DONE"_key, kButton)->node;
    SetShown(row->MissionRewardBtnObj, false);
    SetShown(row->MissionDoneBtnObj, false);
    return row;
}

void UIMission::BuildHudWidgets() {
    const Ref<UiManager> hud = UiManager::Instance;
    const auto spot = static_cast<std::size_t>(GUIDE_MISSION_ARROWPOS_INGAME::NORMAR_MISSION);
    if (!hud || spot >= hud->guideMissionArrowPos.size() || !hud->guideMissionArrowPos[spot]) return;
    // The HUD's corner of missions holds the guide's slot and this one, and the modes hide it as a whole.
    const Ref<Node> anchor = hud->guideMissionArrowPos[spot];
    InGameSceneMissionSlotGrid = anchor->Parent();
    ingameNomalMissionSlot = InGameMissionSlot::Make(anchor);
    RepositionHud();
}

void UIMission::RepositionHud() {
    if (!ingameNomalMissionSlot) return;
    const bool guideShown = ingameGuideMissionSlot && ingameGuideMissionSlot->node->ActiveInHierarchy() &&
                            !AccountManager::Instance()->isFinishGuideMission;
    ingameNomalMissionSlot->node->SetLocalPosition({0, guideShown ? kBelowGuideSlot : 0});
}

}  // namespace vorlane
