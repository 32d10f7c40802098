/*
 * Fills the floor cells and leaderboard rows of the boss challenge popup. A floor cell takes a
 * dungeon row and shows its step, goal, boss and rewards; a tap marks it among its siblings and
 * hands its position to UIBoss. A leaderboard row receives its entry through UpdateData or
 * straight through SetRankerInfo, decides whether it stands for the player, and keeps the entry in
 * rankerInfo. Both kinds need UIBoss::Instance when they are tapped.
 */
#include "game/content/stages/BossCells.h"

#include "base/Format.h"

#include "game/actions/NetworkManager.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/content/stages/UIBoss.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/stats/power/PowerV2.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Grid.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

bool IsBossReward(int key) {
    return Tables::Item::Get(key) || Tables::Material::Get(key) || Tables::Jewel::Get(key) || Tables::Piece::Get(key) ||
           Tables::Goods::Get(key);
}

// The target is the first ClearTime entry, which is read here as an amount of damage and not as a
// time.
std::string GoalText(const Tables::Dungeon& row) {
    std::string text =
        Format(UiManager::GetText("UI_Challengeboss_Target_Damage"), Utility::ToPowerString(ValueAt(row.ClearTime, 0)));
    // A recommendation of 1 or less leaves the goal at one line.
    if (row.RecommendPower > 1) {
        text += "\n" + Format(UiText::Get("UI_Boss_RecommendPower", "[eac386]추천 전투력 :[-] [faefdf]{0}[-]",
                                          "[eac386]Recommended power:[-] [faefdf]{0}[-]"),
                              Utility::PowerText(PowerV2::RecommendScaled(row.RecommendPower)));
    }
    return text;
}

}  // namespace

void BossInfoSlot::SetBossInfo(const Tables::Dungeon* row) {
    if (!row) return Debug::LogError("_dungeonTb is null in SetBossInfo() - BossInfoSlot");

    // The last digit of the key is the step shown, so a key of 1203 reads as step 3.
    BossStepTxt->SetText(Format(UiManager::GetText("UI_Challengeboss_Stage"), row->key % 10));
    GoalTxt->SetText(GoalText(*row));
    // Without a monster row the icon and type keep what they had, and the rewards below are still
    // filled.
    if (const Tables::Monster* boss = Tables::Monster::Get(row->BossIndex)) {
        BossIconImg->SetSprite(boss->Monster_Image);
        BossTypeImg->SetSprite(ElementText::Icon(boss->MonsterProperties));
        BossTypeTxt->SetText(ElementText::Name(boss->MonsterProperties));
    }
    SetBossRewardItem(*row);
}

void BossInfoSlot::SetBossRewardItem(const Tables::Dungeon& row) {
    for (const std::string& rewardKey : row.ClearReward) {
        const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
        if (!reward) continue;
        // The loop runs over the cells, not the items. With five cells and three items, cells 0 to
        // 2 are filled and 3 and 4 are hidden; items beyond the last cell are not shown.
        for (std::size_t i = 0; i < RewardItemList.size(); ++i) {
            SetShown(RewardItemList[i], i < reward->ItemKey.size());
            if (i >= reward->ItemKey.size()) continue;

            const int key = reward->ItemKey[i];
            if (!IsBossReward(key))
                return Debug::LogError("{0} is not item in SetBossRewardItem() - BossInfoSlot", key);
            RewardItemList[i]->SetReward(key, ValueAt(reward->ItemQty, i));
        }
    }
    // Cells may have been shown or hidden above, so the grid is laid out after that.
    RewardItemGrid->Reposition();
}

void BossInfoSlot::OnClickSlot() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    for (const Ref<BossInfoSlot>& floor : node->Parent()->GetAllInChildren<BossInfoSlot>()) {
        SetShown(floor->SelectObj, floor == this);
    }
    // The index counts all siblings, so a node of another kind placed before the floors would
    // shift the choice.
    UIBoss::Instance->SetBossDungeonTable(node->SiblingIndex());
}

void BossRankSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    if (const auto cell = std::dynamic_pointer_cast<RankingCellData>(cellData)) SetRankerInfo(cell->info);
}

void BossRankSlot::SetRankerInfo(std::shared_ptr<RankerInfo> entry) {
    const AccountManager& account = *AccountManager::Instance();
    // A player without a score is answered with a blank entry.
    rankerInfo = entry && entry->pid.empty() && entry->score == 0 ? nullptr : std::move(entry);
    // A blank entry has become null by now, so null means the player as well as an entry with the
    // player's own id does.
    const bool isOwn = !rankerInfo || rankerInfo->pid == account.UserID;

    RankerInfo::extraInfo player;
    // The player's name, pictures and experience come from the local account, while the score and
    // rank below still come from the entry. Another player without xbase keeps the default values.
    if (isOwn) {
        player.NickName = account.NickName;
        player.ProfileImage = account.CharacterProfileImage;
        player.ProfileSideImage = account.CharacterProfileSideImage;
        player.Exp = account.Exp;
    } else if (rankerInfo->xbase) {
        player = *rankerInfo->xbase;
    }
    charProfileSlot->SetRankProfile(player.ProfileImage, player.ProfileSideImage);

    const std::int64_t score = rankerInfo ? rankerInfo->score : 0;
    // A score of 0 shows no rank, whatever rank the entry carries. A score other than 0 also
    // proves that rankerInfo is not null, which makes reading the rank valid.
    ShowRank(score != 0 ? std::optional(rankerInfo->rank) : std::nullopt);
    RankerPowerTxt->SetText(Utility::ToPowerString(score));
    RankerImg->SetSprite("cha_a_001");
    // Everyone who kept the starting name reads it in the player's language.
    const std::string nick = UiText::Nickname(player.NickName);
    RankerNickTxt->SetText(rankerInfo ? Format("Lv.{0} {1}", UiManager::GetPlayerLevel(player.Exp), nick) : nick);
}

void BossRankSlot::OnClickSlot() {
    // The lambda tells the base class how to fetch the entry. It reads the challenge type from
    // UIBoss when it runs, not when the row was filled.
    OpenShownProfile([](const RankerInfo& entry, const Answer& open) {
        NetworkManager::Instance()->GetRanker("world", EnumName(UIBoss::Instance->BossChallengeType), entry.pid, open);
    });
}

}  // namespace vorlane
