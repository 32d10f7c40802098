#include "programs/drive/GameCommands.h"

#include <algorithm>
#include <array>

#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/settings/PipSettingSlot.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/HotTimeAutoGrant.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/UIBoss.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/Tables.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace vorlane {

namespace {

/// The guide's quest as its slot shows it: its key, what it counts (type and sub-type), its goal and whether it is
/// done; null once the guide has ended.
Json GuideState() {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || account->isFinishGuideMission) return Json();
    const int key = UIGuideMisstion::CurrentGuideKey();
    const Tables::GuideQuest* row = Tables::GuideQuest::Get(key);
    Json type = Json::Array();
    if (row) {
        for (const int part : row->GuideQuestType) type.Push(part);
    }
    return Json::Object({{"key", key},
                         {"type", std::move(type)},
                         {"goal", row && !row->GuideQuestValue.empty() ? row->GuideQuestValue.front() : 0},
                         {"complete", guide && guide->isComplete}});
}

/// The lockable contents that are open now, by the locks' table and the late contents' own rules; a challenge boss
/// counts once its tab in the bosses' window is open as well.
int ContentsOpen() {
    constexpr std::string_view kBossPrefix = "OpenChallengeBoss_";
    int open = 0;
    for (const Tables::Manager& row : Tables::Manager::data()) {
        const std::string_view key = row.key;
        const bool late = std::ranges::find(ContentUnlocks::ALL, key) != ContentUnlocks::ALL.end();
        bool isOpen = late ? ContentUnlocks::IsOpen(row.key) : LockContentManager::IsContentOpen(row.key);
        if (isOpen && key.starts_with(kBossPrefix))
            isOpen = ParseInt(key.substr(kBossPrefix.size())).value_or(1) - 1 <= UIBoss::HighestUnlockedTab();
        open += isOpen;
    }
    return open;
}

}  // namespace

Json GameCommands::Auto() {
    Json log = Json::Array();
    Json backedOff = Json::Array();
    if (const Ref<AiDailyMode> runner = AiDailyMode::_inst) {
        for (const std::string& line : runner->_log) log.Push(line);
        const double now = Time::RealSinceStart();
        for (const AiDailyMode::Work& item : runner->_work) {
            if (item.failures > 0 && now < item.retryAt) {
                backedOff.Push(Json::Object({{"name", item.name}, {"failures", item.failures}}));
            }
        }
    }
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    return Json::Object({{"on", AiDailyMode::Enabled},
                         {"running", AiDailyMode::Running},
                         {"step", AiDailyMode::CurrentStep},
                         {"waiting", AiDailyMode::WaitReason},
                         {"log", std::move(log)},
                         {"backedOff", std::move(backedOff)},
                         {"guideClaimable", guide && guide->node->ActiveInHierarchy() && guide->isComplete},
                         {"guide", GuideState()}});
}

Json GameCommands::Account() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) throw UiPlayer::Failure("no account is loaded");

    return Json::Object({{"nickname", account->NickName},
                         {"level", account->GetPlayerLevel()},
                         {"stage", account->GameStage},
                         {"bestStage", account->BestStage()},
                         {"gold", account->Gold},
                         {"diamonds", account->Dia},
                         {"power", PlayerControl::LastTeamPower()},
                         {"items", account->GotItemList.size()},
                         {"guide", UIGuideMisstion::CurrentGuideKey()},
                         {"contentsOpen", ContentsOpen()}});
}

void GameCommands::Grant(int key, std::int64_t count) {
    if (!GameManager::Instance) throw UiPlayer::Failure("rewards are granted only in battle");
    const int granted = GameManager::ClampRewardCount(count);
    // The grant counts in 32 bits, but goods are held in 64: what lies beyond is added as the grant adds goods, before
    // the grant, so that its save and its redraw take it in.
    if (count > granted && Tables::Goods::Get(key)) AccountManager::Instance()->AddGoods(key, count - granted);
    GameManager::GetReward({key}, {granted}, "drive");
}

void GameCommands::Stage(int stageKey) {
    if (!GameManager::Instance) throw UiPlayer::Failure("stages are played only in battle");
    auto& stages = Tables::Stage::data();
    const int position = stages.IndexOf(stageKey);
    if (position < 0) throw UiPlayer::Failure("there is no such stage");

    AccountManager& account = *AccountManager::Instance();
    account.SetBestStage(position == 0 ? 0 : stages.at(position - 1).key);
    NetworkManager::Instance()->SetGameStage(stageKey);
    LocalDataManager::Instance()->SaveAll();
    UiManager::Instance->isEnd = true;
    GameManager::Instance->CurrentDungeonTb = nullptr;
    GameManager::Instance->ChangeGameMode();
}

void GameCommands::SetGuideTalks(bool on) {
    GuideNpcTalk::Enabled = on;
    if (on) GuideNpcTalk::Boot();
}

void GameCommands::SetHotTimeSelfPay(bool on) {
    HotTimeAutoGrant::Enabled = on;
}

void GameCommands::Guide(int questKey) {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    if (!guide) throw UiPlayer::Failure("the guide runs only in battle");
    if (!Tables::GuideQuest::Get(questKey)) throw UiPlayer::Failure("there is no such guide quest");

    AccountManager& account = *AccountManager::Instance();
    account.GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{questKey, 0, 0})};
    account.isFinishGuideMission = false;
    Preferences::SetInt(UIGuideMisstion::kLastKeyPref, questKey - 1);
    Preferences::SetInt(UIGuideMisstion::kFinishedPref, 0);
    Preferences::Flush();
    LocalDataManager::Instance()->SaveGuideQuests();
    NewbieQuiet::ClearPending();
    guide->index = 0;
    guide->SetQuest();
    // Opened as at a start, without the banner that would lie over the script's next taps, nor come with the next
    // claim's.
    if (LockContentManager::Instance) LockContentManager::Instance->OpenUnannounced();
}

bool GameCommands::EndsTheGame(Ref<Node> target) {
    // The small window has no interface, and only the desktop can leave it.
    if (target->GetInParents<PipSettingSlot>()) return true;

    // The back key asks its question in the shared dialog, whose handlers' names tell nothing.
    const Ref<UIChoicePopup> dialog = target->GetInParents<UIChoicePopup>();
    if (dialog && dialog->CategoryTxt->Text() == UiManager::GetText("UI_Game_Esc_Title")) {
        return target == dialog->LeftBtnTxt->node->Parent();
    }

    constexpr std::array kWords = {"Quit", "Logout", "SignOut", "Withdraw", "Restart"};
    return std::ranges::any_of(ClicksOf(target), [&](const ClickTarget& bound) {
        return std::ranges::any_of(kWords, [&](auto word) { return ContainsIgnoreCase(bound.click.handler, word); });
    });
}

}  // namespace vorlane
