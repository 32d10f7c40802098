/*
 * Loads the saved game as a fixed series of steps, most of which hand over to the store. Steps
 * gives out the list for a caller that runs them one at a time, while RunAll goes through them in
 * a single pass. Each step takes a callback to call when it is done. The order matters, because
 * some steps read what earlier ones have loaded. The stat step also puts a first start back on the
 * first stage.
 */
#include "game/actions/LoadChain.h"

#include "game/actions/ActionSupport.h"
#include "platform/Files.h"

namespace vorlane {

using namespace actions;

namespace {

using Callback = NetworkManager::Callback;

// InitStatList brings the list to this length, whatever the save held.
constexpr std::size_t kStatUpgrades = 20;
/// The best stage of a player who has cleared none.
constexpr int kNoStageCleared = 1;

// Turns a member function into a plain function, so that it can stand in the constexpr table
// beside LoadCoreAndStartTimer.
template <void (NetworkManager::*Load)(const Callback&)>
void Run(const Callback& done) {
    (*NetworkManager::Instance().*Load)(done);
}

// The timer starts inside the callback, once the account is loaded, and before the next step is
// allowed to begin.
void LoadCoreAndStartTimer(const Callback& done) {
    NetworkManager::Instance()->InitAccount([done] {
        Account().StartTimer();
        Reply(done);
    });
}

// Collections come after skills, party and inventory, because their sync reads those lists. The
// periodic resets come last, month before week before day. The number beside each step never falls
// from one row to the next.
constexpr LoadChain::Step kSteps[] = {
    {LoadCoreAndStartTimer, 32},
    {Run<&NetworkManager::InitWallet>, 48},
    {Run<&NetworkManager::InitCharacterProfile>, 55},
    {Run<&NetworkManager::InitSkillList>, 60},
    {Run<&NetworkManager::InitStatList>, 65},
    {Run<&NetworkManager::InitParty>, 70},
    {Run<&NetworkManager::InitCostume>, 70},
    {Run<&NetworkManager::InitInventory>, 72},
    {Run<&NetworkManager::InitQuestList>, 73},
    {Run<&NetworkManager::InitSeasonPass>, 78},
    {Run<&NetworkManager::InitCollection>, 82},
    {Run<&NetworkManager::InitHellMarket>, 85},
    {Run<&NetworkManager::EveryMonthReset>, 90},
    {Run<&NetworkManager::EveryweekReset>, 95},
    {Run<&NetworkManager::EverydayReset>, 97},
};

}  // namespace

std::span<const LoadChain::Step> LoadChain::Steps() {
    return kSteps;
}

void LoadChain::RunAll() {
    NetworkManager::Instance()->gameDataReady = false;
    // Each step gets an empty callback and the loop goes straight on, so this path counts on steps
    // finishing their work before they return. The ready flag stays false until the last one has.
    for (const Step& step : kSteps) step.run({});
    NetworkManager::Instance()->gameDataReady = true;
}

void NetworkManager::InitAccount(const Callback& success) {
    Store().InitAccount(success);
}

void NetworkManager::InitWallet(const Callback& success) {
    Store().InitWallet(success);
}

void NetworkManager::InitCharacterProfile(const Callback& success) {
    Store().InitCharacterProfile(success);
}

void NetworkManager::InitSkillList(const Callback& success) {
    Store().InitSkill(success);
}

void NetworkManager::InitStatList(const Callback& success) {
    AccountManager& account = Account();
    // A missing list becomes 20 zeros. A shorter one is filled up with zeros, and a longer one is
    // cut to 20.
    account.StatList = Store().LoadStatList().value_or(std::vector<int>());
    account.StatList.resize(kStatUpgrades);

    // Every whole save writes this file, so a save without it is a first start.
    if (!Files::Exists(LocalDataManager::GetStatListPath()) && account.GameStage != kFirstStage) {
        // Stage and best stage are put back together and saved at once, so the next load finds
        // them in agreement.
        account.GameStage = kFirstStage;
        account.SetBestStage(kNoStageCleared);
        Store().SaveStageProgress();
    }
    Reply(success);
}

void NetworkManager::InitParty(const Callback& success) {
    // Pets load only after the mercenaries. The callback goes to the second load alone, so the
    // step reports done once.
    Store().InitMercenary([success] { Store().InitPet(success); });
}

void NetworkManager::InitCostume(const Callback& success) {
    AccountManager& account = Account();
    // Filters a copy, so CostumeList keeps the costumes not owned yet. The filter reads every
    // record, so the list must hold no null ones.
    account.GotCostumeList = account.CostumeList;
    std::erase_if(account.GotCostumeList, [](const auto& costume) { return !costume->isGet; });
    Reply(success);
}

void NetworkManager::InitInventory(const Callback& success) {
    Store().InitInventory(success);
}

void NetworkManager::InitQuestList(const Callback& success) {
    Store().InitQuest(success);
}

void NetworkManager::EveryMonthReset(const Callback& success) {
    Store().EveryMonthReset(success);
}

void NetworkManager::EveryweekReset(const Callback& success) {
    Store().EveryweekReset(success);
}

void NetworkManager::EverydayReset(const Callback& success) {
    Store().EverydayReset(success);
}

}  // namespace vorlane
