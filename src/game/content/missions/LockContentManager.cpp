/*
 * Follows each content's chain of required contents through the table, and drives the locks and
 * the banner by the result. A check goes from ContentLockCheck to SetLockBtns, which offers the
 * open keys to the locks still shut; a LockBtn that opens hands its key back through
 * AddOpenContentKeyList. NoteOpenContents then finds what is open but missing from _knownOpen, the
 * list that parts news from what was open before. OnStart fills that list, so the start itself
 * raises no banner.
 */
#include "game/content/missions/LockContentManager.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Errors.h"
#include "game/app/title/TitleManager.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/missions/UIMission.h"
#include "game/content/missions/UIOpenContent.h"
#include "game/content/stages/UIBoss.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/InGameUi.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

constexpr std::string_view kAdBuffs = "OpenAdvertisingBuff";
constexpr std::string_view kMissions = "OpenMission";
constexpr std::string_view kChainEnd = "0";

}  // namespace

bool LockContentManager::isOpen(std::string_view contentKey) const {
    return IsContentOpen(contentKey);
}

bool LockContentManager::IsContentOpen(std::string_view contentKey) {
    if (TitleManager::isTest) return true;
    const Ref<AccountManager> account = AccountManager::Instance();
    const bool guideRuns = !account->isFinishGuideMission;
    const int guideKey = guideRuns ? UIGuideMisstion::CurrentGuideKey() : 0;

    // A table whose chain comes back to a key already passed would never end: such a content stays closed.
    std::unordered_set<std::string> passed;
    std::string key(contentKey);
    while (true) {
        // Tested at each link, before the row is read: with the purchase made, a chain that
        // reaches this key counts as open there, whatever its row or the links after it ask.
        if (key == kAdBuffs && account->IsBuyDeleteAdv) return true;
        const Tables::Manager* row = Tables::Manager::Get(key);
        // The key is noted before its link is followed, so a chain A, B, A stops at the second A.
        if (!row || !passed.insert(key).second) return false;
        // The quest must be passed, not just reached: a row that needs quest 5 is closed while the
        // guide stands at 5 and open from 6. A guide key below 1 closes every row while the guide
        // runs.
        if (guideRuns && (guideKey < 1 || row->NeedGuideQuest >= guideKey)) return false;
        if (row->OpenContents == kChainEnd || row->OpenContents.empty()) return true;
        key = row->OpenContents;
    }
}

void LockContentManager::OnCreate() {
    if (!Instance) Instance = this;
}

void LockContentManager::OnStart() {
    CollectLocks();
    if (TitleManager::isTest) {
        SetTestMode();
        // Cleared after the locks are opened, since each lock that opens adds its key to this
        // list.
        openContentKeyList.clear();
        NoteOpenContents();
    } else {
        // What is open when the battle starts was open before: it is not news.
        OpenUnannounced();
    }
}

void LockContentManager::OpenUnannounced() {
    SetLockBtns();
    openContentKeyList.clear();
    NoteOpenContents();
}

std::vector<std::string> LockContentManager::NoteOpenContents() {
    std::vector<std::string> opened;
    std::vector<std::string> open;
    for (const Tables::Manager& row : Tables::Manager::data()) {
        // A boss whose tab is shut stays out of both lists, so it is still news when the tab
        // opens.
        if (!isOpen(row.key) || UIBoss::TabStillShut(row.key)) continue;
        open.push_back(row.key);
        if (std::ranges::find(_knownOpen, row.key) == _knownOpen.end()) opened.push_back(row.key);
    }
    // Replaced whole, not added to: a content that has closed since drops out, and counts as newly
    // opened if it opens again.
    _knownOpen = std::move(open);
    if (const Ref<AccountManager> account = AccountManager::Existing()) _bossTabsLookedAt = account->BestStage();
    return opened;
}

void LockContentManager::AnnounceBossTabs() {
    const Ref<AccountManager> account = AccountManager::Existing();
    // Nothing is news before the first note of what is open.
    if (!account || _bossTabsLookedAt < 0 || account->BestStage() == _bossTabsLookedAt) return;
    // Moved on before the search, so that the table is walked once for each change of the best
    // stage. With 10 noted, calls at 10 return above and the first call at 11 looks.
    _bossTabsLookedAt = account->BestStage();
    std::vector<std::string> opened;
    for (const Tables::Manager& row : Tables::Manager::data()) {
        if (!std::string_view(row.key).starts_with(UIBoss::kBossLockPrefix) || UIBoss::TabStillShut(row.key)) continue;
        if (!isOpen(row.key) || std::ranges::find(_knownOpen, row.key) != _knownOpen.end()) continue;
        // Entered here as well, or the next NoteOpenContents would report the same boss again.
        _knownOpen.push_back(row.key);
        opened.push_back(row.key);
    }
    const Ref<UIOpenContent> banner = Widget_OpenContent ? Widget_OpenContent : UIOpenContent::Instance;
    if (!banner || opened.empty()) return;
    banner->SetContentIconData(opened);
    banner->PopupOpen();
}

void LockContentManager::CollectLocks() {
    if (!UIRootObj) UIRootObj = InGameUi::Root;
    if (!UIRootObj) return;
    for (const Ref<LockBtn>& lock : UIRootObj->GetAllInChildren<LockBtn>()) Register(lock);
}

void LockContentManager::Register(Ref<LockBtn> lock) {
    if (!lock || std::ranges::find(LockBtnList, lock) != LockBtnList.end()) return;
    LockBtnList.push_back(lock);
}

void LockContentManager::SetLockBtns() {
    // Locks made since the start, as those of a popup built late, are found on the way.
    CollectLocks();
    for (const Tables::Manager& row : Tables::Manager::data()) {
        if (!isOpen(row.key)) continue;
        // The missions' slot is shown by its own call, not through a LockBtn, and again at each
        // pass while the content is open.
        if (row.key == kMissions && UIMission::Instance) UIMission::Instance->ShowNormalMissionSlot();
        // A lock may be destroyed with its popup; a copy of the list is walked, since opening reaches the HUD.
        const std::vector<Ref<LockBtn>> locks = LockBtnList;
        for (const Ref<LockBtn>& lock : locks) {
            // Open ignores a foreign key, so two buttons that share a content both open. Locks
            // already open are passed over, because Open would switch their badge on again.
            if (lock && !lock->isOpen) lock->Open(row.key);
        }
    }
    // A Ref to a destroyed lock reads as empty; such entries go once the walk is over.
    std::erase_if(LockBtnList, [](const Ref<LockBtn>& lock) { return !lock; });
}

void LockContentManager::SetTestMode() {
    const std::vector<Ref<LockBtn>> locks = LockBtnList;
    for (const Ref<LockBtn>& lock : locks) {
        if (lock) lock->Open(lock->key);
    }
}

void LockContentManager::AddOpenContentKeyList(const std::string& key) {
    // Two locks with one key both report it, yet the banner names the content once.
    if (std::ranges::find(openContentKeyList, key) == openContentKeyList.end()) openContentKeyList.push_back(key);
}

void LockContentManager::ContentLockCheck() {
    // Emptied before the locks are set, since their opening is what fills it. Keys reported by
    // locks come first, then the noted ones in table order.
    openContentKeyList.clear();
    SetLockBtns();
    // A content without a lock on any button built so far, as the missions' HUD slot, is announced all the same.
    for (const std::string& key : NoteOpenContents()) AddOpenContentKeyList(key);
    const Ref<UIOpenContent> banner = Widget_OpenContent ? Widget_OpenContent : UIOpenContent::Instance;
    if (!banner || openContentKeyList.empty()) return;
    banner->SetContentIconData(openContentKeyList);
    banner->PopupOpen();
}

std::string LockContentManager::LockTxt(std::string_view key) {
    const Tables::Manager* row = Tables::Manager::Get(key);
    return row ? UiManager::GetText(row->LockText) : std::string();
}

}  // namespace vorlane
