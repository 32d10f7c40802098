// The wallet, the hero's growth and profile, the party, and mission rewards.

#include "game/actions/ActionSupport.h"
#include "game/actions/ActionViews.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/GrowthBoost.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/ProgressTables.h"

namespace vorlane {

using namespace actions;

namespace {

constexpr int kGuideQuestReward = 1;

/// Points the party and the companion's card at its present record.
template <class Companion>
void ShowLevelUp(const RecordList<Companion>& companions, std::shared_ptr<Companion>& inParty, int key) {
    const std::shared_ptr<Companion> companion = FindRecord(companions, &Companion::Key, key);
    if (!companion) return;

    if (inParty && inParty->Key() == key) inParty = companion;
    ActionViews::RefreshCompanionCard(companion);
}

/// The same lines with equal keys summed, in the order each key came first, in pieces that a count can hold.
RewardLines MergedLines(const RewardLines& lines) {
    OrderedMap<int, std::int64_t> totals;
    for (std::size_t i = 0; i < lines.keys.size(); ++i) {
        if (lines.counts.at(i) < 1) continue;
        std::int64_t& total = totals[lines.keys[i]];
        total = SaturatingAdd(total, std::int64_t{lines.counts[i]});
    }
    RewardLines merged;
    for (const auto& [key, total] : totals) {
        for (std::int64_t left = total; left > 0; left -= INT32_MAX) {
            merged.Add(key, static_cast<int>(std::min<std::int64_t>(left, INT32_MAX)));
        }
    }
    return merged;
}

void AddMissionRewards(const Tables::Quest& mission, RewardLines& lines) {
    const bool isDaily = mission.QuestType == ToInt(MISSION_TYPE::DAILY);
    for (const std::string& rewardKey : mission.QuestReward) {
        ForEachLine(Tables::Reward::Get(rewardKey), [&](int key, int quantity) {
            lines.Add(key, isDaily ? GrowthBoost::Apply(GrowthBoost::Src::DailyQuest, quantity, key) : quantity);
        });
    }
}

}  // namespace

void NetworkManager::RenewalGoods(const Callback& success) {
    Store().RenewalGoods(success);
}

void NetworkManager::SaveRestTime(int totalMin, const Callback& success) {
    Account().pauseTime = totalMin;
    Reply(success);
}

void NetworkManager::GetServerTime(const Callback& success) {
    Account().SetServerTime(ServerClock::LocalNow());
    Reply(success);
}

void NetworkManager::AddExp(int addExp, const Callback& success) {
    AccountManager& account = Account();
    account.AddExp(addExp);
    account.Level = account.GetPlayerLevel();
    Store().SaveCharacterProfile();
    Reply(success);
}

void NetworkManager::RenewalStatList(int index, int value, const Callback& success) {
    GrowTo(Account().StatList, index) = value;
    Store().SaveStatList();
    Reply(success);
}

// The change and the goods that it cost land together, with whatever the caller saves in the callback.

void NetworkManager::RenewalMercenary(const List<MercenaryInfo>& /*mercenaryList*/, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    Store().SaveMercenary();
    RenewalGoods();
    Reply(success);
}

void NetworkManager::RenewalPet(const List<PetInfo>& /*petList*/, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    Store().SavePet();
    RenewalGoods();
    Reply(success);
}

void NetworkManager::RenewalSkill(const List<SkillInfo>& /*skillList*/, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    Store().SaveSkills();
    RenewalGoods();
    Reply(success);
}

void NetworkManager::RenewalSkillSet(int skillSetNum, const std::vector<int>& /*skillkeyList*/,
                                     const Callback& success) {
    Account().SkillSetNum = skillSetNum;
    Store().SaveSkills();
    Reply(success);
}

void NetworkManager::LevelUpMercenary(int targetMerKey, int /*count*/, const Callback& success) {
    ShowLevelUp(Account().MercenaryList, Account().Mercenary, targetMerKey);
    Store().SaveMercenary();
    Reply(success);
}

void NetworkManager::LevelUpPet(int targetPetKey, int /*count*/, const Callback& success) {
    ShowLevelUp(Account().PetList, Account().Pet, targetPetKey);
    Store().SavePet();
    Reply(success);
}

void NetworkManager::LevelUpSkill(int /*skillKey*/, int /*count*/, const Callback& success) {
    Store().SaveSkills();
    Store().SaveMaterials();
    RenewalGoods();
    Reply(success);
}

void NetworkManager::GetProfile(const std::string& /*playerId*/, const Callback& success) {
    Reply(success);
}

void NetworkManager::ChangeCharacterProfileImage(const std::string& image, const std::string& sideImage,
                                                 const Callback& success) {
    Account().CharacterProfileImage = image;
    Account().CharacterProfileSideImage = sideImage;
    Store().SaveCharacterProfileImage();
    ActionViews::RefreshPortraits();
    Reply(success);
}

void NetworkManager::EquipedTitle(int titleKey, const Callback& success) {
    Account().currentEquipedTitle = titleKey;
    Store().SaveCharacterProfile();
    ActionViews::RefreshTitle();
    Reply(success);
}

void NetworkManager::GetQuestReward(const std::vector<int>& questKey, int type, const Callback& success) {
    // The caller marks the missions claimed in the callback: a reward must never be kept without its mark.
    const auto whole = SaveTransaction::Scope();
    RewardLines lines;
    if (type != kGuideQuestReward) {
        for (const int key : questKey) {
            if (const Tables::Quest* mission = Tables::Quest::Get(key)) AddMissionRewards(*mission, lines);
        }
    }
    if (!lines.keys.empty()) {
        // A press of claim-all pays a mission once for each of its claims: equal keys are granted as one total, so
        // that the balances and the HUD change once rather than a thousand times.
        const RewardLines merged = MergedLines(lines);
        GameManager::GetRewardNoSendServer(merged.keys, merged.counts);
    }
    Reply(success);
}

void NetworkManager::GetRewardNoTalbe(const std::vector<int>& keys, const std::vector<int>& counts,
                                      const RewardCallback& success) {
    RewardMap merged;
    for (std::size_t i = 0; i < keys.size(); ++i) AddReward(merged, keys[i], counts.at(i));
    Reply(success, merged);
}

}  // namespace vorlane
