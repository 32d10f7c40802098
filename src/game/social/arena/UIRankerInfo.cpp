/*
 * Fills the profile popup of one ranked player and passes a challenge on to the arena.
 * `SetRankerInfo` keeps the entry and rewrites each part of the window from it, emptying cells
 * without data so that nothing of the previous player remains. The entry, its `xbase` and its
 * `xprofile` may each be null and are tested separately. For the player's own entry, name,
 * portrait and costume come from local data instead of the ranking's copy.
 */
#include "game/social/arena/UIRankerInfo.h"

#include <algorithm>

#include "base/Format.h"
#include "game/app/server/S2Guard.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/content/hero/CostumeViewer.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ProgressEnums.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIRanking.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr float kStarX = -20, kStarY = -24;

// A challenge needs the opponent's stats, so an entry without a filled `StatList` gets no
// challenge button.
bool HasSnapshot(const std::shared_ptr<RankerInfo>& r) {
    return r && r->xprofile && !r->xprofile->StatList.empty();
}

}  // namespace

// The star offset is set once for the cells of all four lists; later fills only change their
// content.
void UIRankerInfo::OnCreate() {
    for (const auto* cells : {&RankerEquipItemList, &RankerSkillList, &RankerMercenaryList, &RankerPetList}) {
        ApplyAwakenStarPos(*cells);
    }
}

void UIRankerInfo::ApplyAwakenStarPos(const std::vector<Ref<ItemSlot>>& cells) {
    for (const Ref<ItemSlot>& cell : cells) {
        if (cell) cell->SetAwakenStarPosOverride(kStarX, kStarY);
    }
}

void UIRankerInfo::PopupOpen() {
    SetActiveChildObj(true);
}

void UIRankerInfo::PopupClose() {
    SetActiveChildObj(false);
}

// What the number means depends on the board: a table key for stages and single dungeons, a plain
// amount for the others. A null `board` gives the short form.
std::string UIRankerInfo::ScoreText(std::int64_t score, const RANKING_TYPE* board) {
    if (!board) return Utility::ToPowerString(score);
    switch (*board) {
        case RANKING_TYPE::POWER: return Utility::PowerText(score);
        case RANKING_TYPE::STAGE: {
            // Stored keys of the old fourth world are read as the keys they became.
            const Tables::Stage* stage =
                Tables::Stage::Get(AccountManager::MigrateWorld4Key(SaturatingCast<int>(score)));
            // A key missing from the table is shown as a dash.
            return stage ? UiManager::GetText(stage->StageName) : std::string("-");
        }
        case RANKING_TYPE::DUNGEON_1:
        case RANKING_TYPE::DUNGEON_2:
        case RANKING_TYPE::DUNGEON_3:
        case RANKING_TYPE::DUNGEON_4: {
            // A score too large for an int is held at the int's limit instead of wrapping round to
            // some other row's key.
            const Tables::Dungeon* dungeon = Tables::Dungeon::Get(SaturatingCast<int>(score));
            return dungeon ? Utility::FmtSafe(UiManager::GetText("Ui_Dungeon_Floor"), dungeon->Floor)
                           : std::string("-");
        }
        case RANKING_TYPE::LEVEL: return Format("Lv.{0}", ToText(score, "#,0"));
        // This score is printed as the floor number itself, whereas the four dungeon boards above
        // look the floor up by key.
        case RANKING_TYPE::DUNGEON_SUM: return Utility::FmtSafe(UiManager::GetText("Ui_Dungeon_Floor"), score);
        default: return ToText(score, "#,0");
    }
}

// Accepts null, which leaves empty texts and cells, a score of 0 and no challenge button.
void UIRankerInfo::SetRankerInfo(std::shared_ptr<RankerInfo> entry) {
    currentInfo = entry;
    const bool mine = entry && S2Guard::IsMyRanker(entry.get());
    // Hidden for the player's own entry, and for one without stats to fight against.
    SetShown(ChallengeBtnObj, entry && !mine && HasSnapshot(entry));
    SetProfileImg(entry);

    const AccountManager& account = *AccountManager::Instance();
    const auto* base = entry ? entry->xbase.get() : nullptr;
    if (RankerLevelTxt)
        RankerLevelTxt->SetText(base ? Format("Lv.{0}", UiManager::GetPlayerLevel(base->Exp)) : std::string());
    if (RankerTitleTxt) RankerTitleTxt->SetText("");
    if (RankerNickTxt)
        RankerNickTxt->SetText(UiText::Nickname(mine ? account.NickName : base ? base->NickName : std::string()));
    if (RankerProfile) {
        if (mine) {
            RankerProfile->SetRankProfile(account.CharacterProfileImage, account.CharacterProfileSideImage);
        } else if (base) {
            RankerProfile->SetRankProfile(base->ProfileImage, base->ProfileSideImage);
        } else {
            RankerProfile->SetEmpty();
        }
    }
    if (RankerScoreTxt) {
        const std::int64_t score = entry ? entry->score : 0;
        // `CurrentRankingType` counts only while the rankings are among the open popups. Opened
        // from elsewhere, the profile would otherwise format its score for whichever board was
        // viewed last.
        const bool rankingsOpen =
            UIRanking::Instance && UiManager::Instance &&
            std::ranges::find(UiManager::Instance->PopupList, Ref<UIPopup>(UIRanking::Instance)) !=
                UiManager::Instance->PopupList.end();
        const RANKING_TYPE board = rankingsOpen ? UIRanking::Instance->CurrentRankingType : RANKING_TYPE::POWER;
        RankerScoreTxt->SetText(ScoreText(score, rankingsOpen ? &board : nullptr));
    }

    const auto* profile = entry ? entry->xprofile.get() : nullptr;
    for (std::size_t i = 0; i < RankerEquipItemList.size(); ++i) {
        const Ref<ItemSlot>& cell = RankerEquipItemList[i];
        if (!cell) continue;
        // There may be fewer items than cells: with three items, the fourth cell and those after
        // it are emptied.
        const std::shared_ptr<InvenItem> item =
            profile && i < profile->EqipList.size() ? profile->EqipList[i] : nullptr;
        if (item && item->ItemKey > 0) {
            cell->SetItemInfo(item, 1);
        } else {
            cell->SetEmpty();
        }
    }
    const std::vector<int>* skills = nullptr;
    if (profile) {
        // Only the preset stored under 0 is shown; without it all skill cells are emptied.
        if (const auto preset = profile->SkillSet.find(0); preset != profile->SkillSet.end()) skills = &preset->second;
    }
    for (std::size_t i = 0; i < RankerSkillList.size(); ++i) {
        const Ref<ItemSlot>& cell = RankerSkillList[i];
        if (!cell) continue;
        if (skills && i < skills->size() && (*skills)[i] > 0) {
            cell->SetSkillInfo((*skills)[i], true);
        } else {
            cell->SetEmpty();
        }
    }
    for (std::size_t i = 0; i < RankerMercenaryList.size(); ++i) {
        const Ref<ItemSlot>& cell = RankerMercenaryList[i];
        if (!cell) continue;
        // A profile holds a single mercenary, so the first cell is used and the others are hidden.
        SetShown(cell->node, i == 0);
        if (i != 0) continue;
        if (profile && profile->Mercenary && profile->Mercenary->MercenaryKey > 0) {
            cell->SetMercenaryInfo(profile->Mercenary->MercenaryKey, true);
        } else {
            cell->SetEmpty();
        }
    }
    // The profile has one pet, which goes into each cell of the list.
    for (const Ref<ItemSlot>& cell : RankerPetList) {
        if (!cell) continue;
        if (profile && profile->Pet && profile->Pet->PetKey > 0) {
            cell->SetPetInfo(profile->Pet->PetKey, 1, true);
        } else {
            cell->SetEmpty();
        }
    }
}

// The costume key stays 0 when there is no entry, or when another player's entry has no `xbase`.
void UIRankerInfo::SetProfileImg(const std::shared_ptr<RankerInfo>& entry) {
    if (!costumeViewer) return;
    int key = 0;
    if (entry && S2Guard::IsMyRanker(entry.get())) {
        key = Appearance::Costume();
    } else if (entry && entry->xbase) {
        key = entry->xbase->Costume;
    }
    costumeViewer->SetCostumeInfo(key);
}

void UIRankerInfo::OnClickChallenge() {
    // A copy of the shared pointer is taken before closing, so the challenge doesn't depend on
    // what the popup still holds afterwards.
    const std::shared_ptr<RankerInfo> entry = currentInfo;
    ManagerClosePopup();
    // From the rankings, a chat line or a guild, the arena opens first and challenges once its board is in.
    if (entry && UIArena::Instance) UIArena::OpenForChallenge(entry);
}

}  // namespace vorlane
