/*
 * Handles the choice of a boss and floor in the popup, and the leaderboard that belongs to it.
 * SelectTab fills the floor slots of a tab and clicks one; SetBossDungeonTable takes a floor of
 * the current tab, remembers it and works out its board. The player's own entry and the top list
 * are then drawn from what was fetched before, or asked from the server. Since the selection may
 * change before an answer comes, each answer is checked against the current board before it is
 * drawn.
 */
#include "game/content/stages/UIBoss.h"

#include <optional>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/actions/NetworkManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/BossCells.h"
#include "game/content/stages/EntryTickets.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/TicketTooltip.h"
#include "game/ui/controls/PanesScroll.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr const char* kCategory = "world";
constexpr int kTopListLength = 200;

std::string LastTabKey() {
    // The user's ID is part of the key, so accounts on the same device keep separate choices.
    return "UIBoss_LastTab_" + AccountManager::Instance()->UserID;
}

std::string LastSlotKey() {
    return "UIBoss_LastSlot_" + AccountManager::Instance()->UserID;
}

bool HasEntries(const UIBoss::Rankers& rankers) {
    // A list may hold null entries; one with nothing else counts as empty.
    return std::ranges::any_of(rankers, [](const auto& entry) { return entry != nullptr; });
}

}  // namespace

Tables::Dungeon* UIBoss::FloorRow(int tab, int index) {
    // Tab and index count from 0 but floors in the key from 1: tab 2, index 0 gives 5000 + 200 + 0
    // + 1 = 5201.
    return Tables::Dungeon::Get(bossDungeonStartIndex + bossDungeonGradeIndex * tab + index + 1);
}

void UIBoss::KeepClearOfPadlock(Ref<Button> tab, bool locked) {
    // The padlock stands on the tab's top right corner, above the name, which keeps the tab's width either way: a long
    // name, as Russian's, reads at full size while its boss is locked, and a name of two lines stays under the lock.
    constexpr float kInset = 8;
    constexpr float kUnderPadlock = 16;
    const Vec2 face = UiElement::Of(tab->node)->Size();
    tab->label->node->SetLocalPosition({0, 0, 0});
    tab->label->SetSize({face.x - kInset, face.y - (locked ? kUnderPadlock : kInset)});
}

int UIBoss::HighestUnlockedTab() {
    const Tables::Stage* best = Tables::Stage::Get(AccountManager::Instance()->BestStage());
    // Without a stage row, or with a chapter below 1, chapter 1 is taken, so the first tab is open
    // and the result is not negative.
    const int chapter = best ? std::max(best->Chapter, 1) : 1;
    // Finds the first tab that needs a later chapter and steps one back, so TabUnlockChapter must
    // stay in ascending order. Chapter 5 stops at position 3 and gives tab 2; chapter 6 runs to
    // the end and gives tab 4, opening the last two tabs together.
    return static_cast<int>(std::ranges::upper_bound(TabUnlockChapter, chapter) - TabUnlockChapter.begin()) - 1;
}

bool UIBoss::TabStillShut(std::string_view lockKey) {
    if (!lockKey.starts_with(kBossLockPrefix)) return false;
    const std::optional<int> number = ParseInt(lockKey.substr(kBossLockPrefix.size()));
    // The key's number counts from 1: "OpenChallengeBoss_3" means tab 2, which is shut until
    // chapter 5. A key with no readable number is not held shut here.
    return number && *number - 1 > HighestUnlockedTab();
}

void UIBoss::PopupOpen() {
    // Each opening of the popup allows one entry by ticket again.
    _entering = false;
    UiManager::Instance->CloseAllPopup();
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::BOSS;
    SetActiveChildObj(true);
    // Opened again, the panes show from their top.
    panesScroll->ScrollTo(0);

    for (int i = 0; i < std::ssize(tabLocks); ++i) {
        // Lock i belongs to tab i + 1, since the first tab has none. If tab 2 is the highest open
        // one, locks 0 and 1 are hidden and locks 2 and 3 are shown.
        const bool locked = i >= HighestUnlockedTab();
        SetShown(tabLocks[i], locked);
        KeepClearOfPadlock(tabs->Tab(i + 1), locked);
    }
    for (int tab = 0; tab < tabs->Count(); ++tab) {
        if (const Tables::Dungeon* row = FloorRow(tab, 0))
            tabs->Tab(tab)->SetText(UiManager::GetText(row->DungeonName));
    }
    SelectOpeningTab();

    // The floors and boards above do not wait for this answer; the ticket's picture, its tooltip
    // and both counts do.
    NetworkManager::Instance()->InitBossChallenge(Bind([this] {
        const std::shared_ptr<TicketData> ticket = EntryTickets::BossTicket();
        const Tables::Ticket* row = ticket ? Tables::Ticket::Get(ticket->TicketKey) : nullptr;
        ticketImg->SetSprite(row ? row->TicketIcon : "");
        if (row) TicketTooltip::Attach(ticketImg, row->key);
        RefreshTicketUI();
        RefreshSweepCountUI();
    }));
}

void UIBoss::SelectOpeningTab() {
    const int highest = HighestUnlockedTab();
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    if (UiManager::Instance->isMissionSlotOpen && guide && guide->targetQuestTb) {
        // An open guide mission goes before the remembered choice. Its tab counts from 1, and the
        // clamp keeps it from leading into a locked tab.
        return SelectTab(Clamp(ValueAt(guide->targetQuestTb->GuideQuestmoving, 1) - 1, 0, highest), 0);
    }
    const int lastTab = Preferences::GetInt(LastTabKey(), -1);
    // The default of -1 means that no tab was saved. A saved tab beyond the open ones is passed
    // over for the highest open tab.
    if (lastTab < 0 || lastTab > highest) return SelectTab(highest, 0);
    SelectTab(lastTab, Preferences::GetInt(LastSlotKey()));
}

void UIBoss::PopupClose() {
    // Writes out the tab and floor that SetBossDungeonTable has set, which are not flushed at each
    // click.
    Preferences::Flush();
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    SetActiveChildObj(false);
}

void UIBoss::SetTopBtnActive(int index) {
    if (index <= HighestUnlockedTab()) return SelectTab(index, 0);

    // The upper limit keeps at() from throwing for an index past the table; such an index names
    // the last tab's chapter.
    const int chapter = TabUnlockChapter.at(std::min<std::size_t>(index, TabUnlockChapter.size() - 1));
    UISystem::Instance->SetMsg(Format(UiManager::GetText("UI_Boss_TabLocked"), chapter));
}

void UIBoss::SelectTab(int index, int floorIndex) {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    // Must be set before the slot is clicked below, because SetBossDungeonTable finds its row and
    // its board through this number.
    currentActiveTabNum = index;
    tabs->Select(index);
    CurrentDungeonTb = FloorRow(index, 0);
    if (!CurrentDungeonTb) return Debug::LogError("currentDungeonTb is null in SetTopBtnActive() - UIBoss script");

    titleTxt->SetText(UiManager::GetText(CurrentDungeonTb->DungeonName));
    for (int i = 0; i < kFloorsPerBoss; ++i) {
        if (const Tables::Dungeon* row = FloorRow(index, i)) floorSlots.at(i)->SetBossInfo(row);
    }
    // A saved floor is taken up only if it is in range and has a row; otherwise the first floor is
    // clicked.
    const bool canRestore = floorIndex > 0 && floorIndex < kFloorsPerBoss && FloorRow(index, floorIndex);
    floorSlots.at(canRestore ? floorIndex : 0)->OnClickSlot();
}

void UIBoss::SetBossDungeonTable(int index) {
    CurrentDungeonTb = FloorRow(currentActiveTabNum, index);
    if (!CurrentDungeonTb) return;

    Preferences::SetInt(LastTabKey(), currentActiveTabNum);
    Preferences::SetInt(LastSlotKey(), index);
    // Needs the boards to follow one another in the enum, boss by boss and floor by floor. Tab 1
    // with Floor 2 gives BOSS_1_1 + 3 + 2 - 1, the fifth board.
    BossChallengeType = static_cast<RANKING_TYPE>(ToInt(RANKING_TYPE::BOSS_1_1) + kFloorsPerBoss * currentActiveTabNum +
                                                  CurrentDungeonTb->Floor - 1);
    ShowOwnEntry();
    // Drawn at once from what is known, and again when the own entry arrives, as a score on the
    // board can also count as a clear.
    RefreshSweepButton();
    ShowTopList();
}

void UIBoss::RefreshSweepButton() {
    sweepBtn->SetGreyed(!IsBossCleared(CurrentDungeonTb));
}

void UIBoss::ShowOwnEntry() {
    const AccountManager& account = *AccountManager::Instance();
    // Two cases are told apart: no pointer means the board was not answered yet, while a stored
    // null means the answer held no entry, and it is not asked again.
    if (const std::shared_ptr<RankerInfo>* cached = BossChallengeMyInfoDic.Find(BossChallengeType)) {
        // The name and experience may have changed since the entry was fetched, so the account's
        // present values are written over it.
        if (*cached && (*cached)->xbase) {
            (*cached)->xbase->NickName = account.NickName;
            (*cached)->xbase->Exp = account.Exp;
        }
        return ownRankSlot->SetRankerInfo(*cached);
    }

    ownRankSlot->SetRankerInfo(nullptr);
    // Board and user are copied at the time of asking, since both may be different when the answer
    // comes.
    const auto onAnswer = [this, board = BossChallengeType, user = account.UserID](std::shared_ptr<RankerInfo> entry) {
        if (AccountManager::Instance()->UserID != user) return;
        // Kept even if another floor is selected by now, so that coming back to this board needs
        // no new request.
        BossChallengeMyInfoDic[board] = entry;
        if (board != BossChallengeType) return;
        ownRankSlot->SetRankerInfo(entry);
        RefreshSweepButton();
    };
    NetworkManager::Instance()->GetRanker(kCategory, EnumName(BossChallengeType), account.UserID, Bind(onAnswer));
}

void UIBoss::ShowTopList() {
    const Rankers* cached = BossChallengeDic.Find(BossChallengeType);
    if (cached && !cached->empty()) return FillRankList(*cached);

    // Until the answer comes, the list must not go on showing another floor's board.
    rankList->Clear();
    SetShown(noRankingObj, false);
    const auto onAnswer = [this, board = BossChallengeType](const Rankers& rankers) {
        // An answer without entries is not kept, so the board is asked again the next time its
        // floor is chosen.
        if (HasEntries(rankers)) BossChallengeDic[board] = rankers;
        if (board == BossChallengeType) FillRankList(rankers);
    };
    NetworkManager::Instance()->GetLeaderBoard(kCategory, EnumName(BossChallengeType), kTopListLength, Bind(onAnswer));
}

void UIBoss::FillRankList(const Rankers& rankers) {
    rankList->Clear();
    for (const std::shared_ptr<RankerInfo>& entry : rankers) {
        if (!entry) continue;
        const auto cell = std::make_shared<RankingCellData>();
        cell->info = entry;
        cell->Type = BossChallengeType;
        rankList->Add(cell);
    }
    rankList->Refresh();
    rankList->ScrollToTop();
    // Goes by the cells added, not by the length of the answer, so a list of null entries also
    // shows the notice.
    SetShown(noRankingObj, rankList->Count() == 0);
}

}  // namespace vorlane
