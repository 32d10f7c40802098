/*
 * Pays out swept dungeon floors and gathers the gains for one result popup. SweepSummary::Grant
 * gives the items and experience of a floor and adds them to its running totals, so it can be
 * called for several floors before Show displays the sum. Show itself grants nothing.
 */
#include "game/content/stages/DungeonSweep.h"

#include "base/Format.h"

#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/GrowthBoost.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {

// Type and floor are packed into one score: floor 15 of type 2 gives 2015. The types stay apart as
// long as floors are below 1000.
void DungeonSweep::SubmitScore(const Tables::Dungeon& floor) {
    constexpr int kScorePerType = 1000;
    NetworkManager::Instance()->RenewalScore(Format("DUNGEON_{0}", floor.Type),
                                             floor.Floor + floor.Type * kScorePerType);
}

// The two lists run in parallel, so a key and its count must stay at the same index.
void DungeonSweep::GrantItems(const OrderedMap<int, int>& items) {
    std::vector<int> keys;
    std::vector<int> counts;
    for (const auto& [key, count] : items) {
        keys.push_back(key);
        counts.push_back(count);
    }
    GameManager::GetRewardNoSendServer(keys, counts, true);
}

// An amount of 3,000,000,000 goes in as 2,147,483,647 and then 852,516,353. Zero or less adds
// nothing.
void DungeonSweep::GrantExp(std::int64_t exp) {
    // In portions: the account takes 32 bits at a time, and a hundred sweeps of a high floor pay more.
    for (; exp > 0; exp -= SaturatingCast<int>(exp)) AccountManager::Instance()->AddExp(SaturatingCast<int>(exp));
}

// The items handed out are those in the answer; the reward row supplies the item totals for the
// popup and the experience. ClearReward must have at least one entry. False means that the row is
// missing, though the answer's items have been granted by then.
bool SweepSummary::Grant(const Tables::Dungeon& floor, int count, const OrderedMap<int, int>& answer) {
    constexpr auto kSource = GrowthBoost::Src::Dungeon;
    DungeonSweep::GrantItems(answer);
    const Tables::Reward* reward = Tables::Reward::Get(floor.ClearReward.front());
    if (!reward) return false;

    for (std::size_t i = 0; i < reward->ItemKey.size(); ++i) {
        const int key = reward->ItemKey[i];
        // Widened to 64 bits before multiplying, so a large quantity times many sweeps does not
        // overflow.
        const std::int64_t amount = std::int64_t{ValueAt(reward->ItemQty, i)} * count;
        // Adds to the total, so a key that comes up again, in this floor or a later one, is summed
        // into one line.
        if (key > 0) items[key] += SaturatingCast<int>(GrowthBoost::Preview(kSource, amount, key));
    }
    if (reward->Exp > 0) {
        const std::int64_t gained = GrowthBoost::Apply(kSource, std::int64_t{reward->Exp} * count, 0);
        DungeonSweep::GrantExp(gained);
        // Adds the boosted amount, so the popup shows the experience that was really given.
        exp += gained;
    }
    return true;
}

void SweepSummary::Show(std::string_view result) const {
    const Ref<UIItemResultPopup> popup = UIItemResultPopup::Instance;
    for (const auto& [key, count] : items) popup->AddItem(key, count);
    popup->SetText(UiManager::GetText("Ui_Clear"), result,
                   exp > 0 ? Format(UiManager::GetText("Ui_Dungeon_Clear_Exp"), exp) : "");
    UiManager::Instance->OpenPopupStack(popup);
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_14);
}

}  // namespace vorlane
