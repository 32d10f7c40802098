#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/content/cosmetics/HorseMount.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalGhosts.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/social/arena/RankingManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using Kind = CrystalManager::BattleKind;

/// The hits of the season that players made: the server's stand-ins raid beside them, on the hour.
int PlayersHits() {
    const Json raid = Cloud::Client().OperatorGet("crystal/" + CrystalManager::SeasonIdNow() + "/raid");
    int hits = 0;
    for (const Json& hit : raid["feed"].Items()) hits += !hit["u"].ToText().starts_with(RiftCalendar::kStandInPrefix);
    return hits;
}

/// The rift's raid on the device against the embedded backend: tickets, entries and hits that count once.
class CrystalRaidTest : public GameTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        // Noon UTC is 21:00 in UTC+9: the raid runs.
        Cloud::Client().OperatorSet("config/crystal",
                                    Json::Parse(R"({"enabled": true, "raid": {"hpByStage": [1000000]}})").value());
        CrystalManager::Instance();
        ASSERT_TRUE(RunUntil([] { return CrystalManager::CrystalEnabled; }, 30));
        ASSERT_TRUE(RunUntil([] { return Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID) > 0; }, 5));
    }

    static CrystalManager& Rift() { return *CrystalManager::Instance(); }

    /// An entry as the server grants it, and the battle that the game then runs, up to its end.
    std::string FightRaid(double damage) {
        std::optional<std::string> token;
        CrystalManager::CallCrystal("enterRaid", Json::Object({{"power", 1000}}),
                                    [&](const CloudResult& answer) { token = answer.value["entryToken"].ToText(); });
        EXPECT_TRUE(RunUntil([&] { return token.has_value(); }));
        Rift().PendingEntryToken = token.value_or("");
        Rift().CurrentBattle = Kind::Raid;
        Rift().OnBattleStarted();
        Account().BossChallengeDamage = static_cast<std::int64_t>(damage);
        return token.value_or("");
    }

    static Json Raid() { return Cloud::Client().OperatorGet("crystal/" + CrystalManager::SeasonIdNow() + "/raid"); }
};

TEST_F(CrystalRaidTest, ALostAnswerKeepsTheHitWhichGoesAgainOnceBeforeTheNextEntry) {
    const std::string token = FightRaid(5000);
    Cloud::Faults().Add(
        {.operation = "call", .target = "submitRaidHit", .effect = CloudFault::Effect::LoseReply, .times = 1});
    Rift().OnReturnLobby(false);
    ASSERT_TRUE(RunUntil([] { return !Rift().LastToast.empty(); }, 60));
    EXPECT_EQ(Rift().LastToast, "Submit failed — token kept");
    ASSERT_TRUE(Rift().Unsent().has_value());
    EXPECT_EQ(Rift().Unsent()->token, token);
    EXPECT_FALSE(Preferences::GetString(CrystalManager::PREF_UNSENT_HIT).empty()) << "kept across a restart too";
    EXPECT_EQ(PlayersHits(), 1) << "the server counted it; only its answer was lost";

    bool settled = false;
    Rift().ResubmitUnsentHit([&] { settled = true; });
    ASSERT_TRUE(RunUntil([&] { return settled; }, 30));
    EXPECT_FALSE(Rift().Unsent().has_value());
    EXPECT_TRUE(Preferences::GetString(CrystalManager::PREF_UNSENT_HIT).empty());
    EXPECT_EQ(PlayersHits(), 1) << "sent twice, counted once";
    EXPECT_DOUBLE_EQ(Rift().RaidMyApplied, 5000);
    EXPECT_TRUE(Rift().PendingEntryToken.empty());
}

TEST_F(CrystalRaidTest, AnOldRaidsClosedAnswerRefundsItsOwnEntryAndLeavesTheNewOne) {
    FightRaid(5000);
    const int tickets = Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID);
    // The raid ends after the boss phase: the server refuses the hit, and the ticket comes back, once.
    clock.Advance(TimeSpan::FromHours(7) + TimeSpan::FromMinutes(1));
    Rift().OnReturnLobby(false);
    Rift().PendingEntryToken = "a-newer-entry";
    ASSERT_TRUE(RunUntil([] { return !Rift().LastToast.empty(); }, 30));
    EXPECT_EQ(Rift().LastToast, "Boss already slain — ticket refunded") << "not replaced by a failure's toast";
    EXPECT_EQ(Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID), tickets + 1);
    EXPECT_EQ(Rift().PendingEntryToken, "a-newer-entry");
    EXPECT_FALSE(Rift().Unsent().has_value());
}

TEST_F(CrystalRaidTest, LeavingARaidGivesItsTicketBackAndSendsNothing) {
    FightRaid(5000);
    const int tickets = Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID);
    Rift().OnReturnLobby(true);
    EXPECT_EQ(Rift().LastToast, "Ticket refunded");
    EXPECT_EQ(Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID), tickets + 1);
    EXPECT_TRUE(Rift().PendingEntryToken.empty());
    RunUntil([] { return false; }, 2);
    EXPECT_EQ(PlayersHits(), 0) << "no hit reached the server";
    EXPECT_EQ(Preferences::GetInt(CrystalManager::PREF_RUN_PENDING), 0);
}

TEST_F(CrystalRaidTest, TheSeasonsTurnKeepsARunningRaidsTokenAndStartsWithoutFever) {
    FightRaid(5000);
    Rift().SubscribeRealtime();
    CrystalManager::FeverPhase = 2;
    CrystalManager::FeverUntilMs = CrystalManager::NowMs() + 60'000;
    clock.Advance(TimeSpan::FromHours(8));
    Rift().RefreshPhase();
    EXPECT_FALSE(Rift().PendingEntryToken.empty()) << "the raid that crosses the turn still sends its hit";
    EXPECT_EQ(CrystalManager::FeverPhase, 0);
    EXPECT_EQ(CrystalManager::FeverUntilMs, 0);

    Rift().CurrentBattle = Kind::None;
    Rift().SubscribeRealtime();
    clock.Advance(TimeSpan::FromDays(1));
    Rift().RefreshPhase();
    EXPECT_TRUE(Rift().PendingEntryToken.empty());
}

TEST_F(CrystalRaidTest, TicketsTopUpOnceADayAndARestoreWithoutTheCapAddsNone) {
    const int cap = CrystalManager::FreeRaidPerDay();
    EXPECT_EQ(Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID), cap);
    EXPECT_EQ(Preferences::GetString(CrystalManager::PREF_TICKET_WEEK), CrystalCycle::TicketRoundId());
    ASSERT_TRUE(Rift().UseTicket(TICKET_TYPE::CRYSTAL_RAID));

    // A restore brings the day's period but not its cap: the tickets it restored are the day's.
    Preferences::DeleteKey(CrystalManager::PREF_TICKET_CAP);
    CrystalManager::_ticketCheckedSid.clear();
    CrystalManager::EnsureWeeklyTickets();
    EXPECT_EQ(Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID), cap - 1);

    // The next rift day fills up to the cap again, and never takes any away.
    clock.Advance(TimeSpan::FromDays(1));
    Rift().RefreshPhase();
    CrystalManager::EnsureWeeklyTickets();
    EXPECT_EQ(Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID), cap);
}

TEST_F(CrystalRaidTest, AGameKilledMidRaidGivesTheTicketBackAtItsNextStart) {
    const int tickets = Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID);
    // A paid entry, as the server's grant of it leaves the game.
    FightRaid(5000);
    ASSERT_TRUE(Rift().UseTicket(TICKET_TYPE::CRYSTAL_RAID));
    Rift().StartBattle(Kind::Raid);
    EXPECT_EQ(Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID), tickets - 1);
    EXPECT_EQ(Preferences::GetInt(CrystalManager::PREF_RUN_PENDING), static_cast<int>(Kind::Raid));

    // The game dies before the battle ends; the next start finds the battle unsettled.
    Rift().node->Destroy();
    KillAndReload();
    RunUntil([] { return false; }, 0.1);
    CrystalManager::CrystalEnabled = false;
    CrystalManager::Instance();
    ASSERT_TRUE(RunUntil([] { return CrystalManager::CrystalEnabled; }, 30));
    ASSERT_TRUE(RunUntil([] { return Preferences::GetInt(CrystalManager::PREF_RUN_PENDING) == 0; }, 5));
    EXPECT_EQ(Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID), tickets);
}

TEST_F(CrystalRaidTest, FeverAndTheKillAreAnnouncedOnceEach) {
    Rift().EnsureFeverSub();
    const std::string fever = "crystal/" + CrystalManager::SeasonIdNow() + "/fever";
    const std::int64_t now = CrystalManager::NowMs();
    Cloud::Client().OperatorSet(fever, Json::Object({{"until", now + 60'000}, {"phase", 1}}));
    ASSERT_TRUE(RunUntil([] { return CrystalManager::FeverActive(); }, 10));
    EXPECT_EQ(Rift().LastToast, "The Rift Shard boss is stunned! Double damage fever time!!");
    EXPECT_EQ(CrystalManager::FeverPhase, 1);

    // The same fever again says nothing; its next phase is announced anew.
    Rift().LastToast.clear();
    Cloud::Client().OperatorSet(fever, Json::Object({{"until", now + 61'000}, {"phase", 1}}));
    RunUntil([] { return false; }, 1);
    EXPECT_TRUE(Rift().LastToast.empty());
    Cloud::Client().OperatorSet(fever, Json::Object({{"until", now + 62'000}, {"phase", 2}}));
    ASSERT_TRUE(RunUntil([] { return !Rift().LastToast.empty(); }, 10));
    EXPECT_EQ(CrystalManager::FeverPhase, 2);

    Rift().LastToast.clear();
    Cloud::Client().OperatorSet(
        fever, Json::Object({{"until", now + 62'000}, {"phase", 2}, {"killerNick", "Rook"}, {"killedAt", now}}));
    ASSERT_TRUE(RunUntil([] { return !Rift().LastToast.empty(); }, 10));
    EXPECT_EQ(Rift().LastToast, "Rook dealt the final blow to the Rift Shard boss.");
    Rift().LastToast.clear();
    Cloud::Client().OperatorSet(
        fever,
        Json::Object({{"until", now + 62'000}, {"phase", 2}, {"killerNick", "Rook"}, {"killedAt", now}, {"note", 1}}));
    RunUntil([] { return false; }, 1);
    EXPECT_TRUE(Rift().LastToast.empty()) << "a kill is announced once a season";
}

/// The raid entered from the hub of a running battle scene.
class CrystalRaidBattleTest : public BareBattleTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        EnterBattle();
        Cloud::Client().OperatorSet("config/crystal",
                                    Json::Parse(R"({"enabled": true, "raid": {"hpByStage": [1000000]}})").value());
        CrystalManager::Instance();
        ASSERT_TRUE(RunUntil([] { return CrystalManager::CrystalEnabled; }, 30));
        ASSERT_TRUE(RunUntil([] { return Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID) > 0; }, 5));
    }

    static CrystalManager& Rift() { return *CrystalManager::Instance(); }

    /// `count` raiders of a minute ago, each with a companion and a pet in the profile that the game fetches, the
    /// last the freshest.
    static void FeedRaiders(int count) {
        FirebaseManager::InitializeRanking();
        ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }));
        Json feed = Json::Array();
        for (int i = 0; i < count; ++i) {
            const std::string uid = "raider" + std::to_string(i);
            const std::string profile =
                R"({"Mercenary":{"MercenaryKey":101002,"Level":1},"Pet":{"PetKey":201001,"Level":1}})";
            Cloud::Client().OperatorSetDocument(
                "user_profiles/" + uid,
                Json::Object({{"nickname", "Raider" + std::to_string(i)}, {"profile", profile}}));
            feed.Push(Json::Object({{"n", "Raider" + std::to_string(i)},
                                    {"raw", 3800},
                                    {"ap", 3800},
                                    {"c", "0"},
                                    {"ts", static_cast<std::int64_t>(CrystalManager::NowMs()) - 60'000 + i},
                                    {"u", uid}}));
        }
        Cloud::Client().OperatorSet("crystal/" + CrystalManager::SeasonIdNow() + "/raid/feed", feed);
    }

    /// Enters the raid and plays until its ghosts have `units` units; none when they never do.
    static Ref<CrystalGhosts> EnterWithGhosts(std::size_t units) {
        Rift().TryEnterRaid();
        Ref<CrystalGhosts> ghosts;
        std::size_t seen = 0;
        const bool built = RunUntil(
            [&] {
                ghosts = Scene::Find<CrystalGhosts>();
                if (ghosts) seen = std::max(seen, ghosts->Units().size());
                return ghosts && ghosts->Units().size() == units;
            },
            30);
        EXPECT_TRUE(built) << seen << " units";
        return built ? ghosts : nullptr;
    }

    /// What is left on the ghosts' models besides what draws them, their clips, their particles and the receiver of
    /// their clips' events.
    static std::vector<std::string> Behaviours(const CrystalGhosts& ghosts) {
        std::vector<std::string> left;
        for (const auto& unit : ghosts.Units()) {
            for (const Ref<Component>& part : unit.go->GetAllInChildren<Component>(Search::All)) {
                if (!CrystalGhosts::IsGhostPart(*part.Get()) && !part.As<CrystalGhostActor>())
                    left.push_back(part->node->Path());
            }
        }
        return left;
    }
};

/// A raid entered under a stage's result, which closes and sends the game back to the stages before the raid began,
/// or once its clock ran but before it dealt anything.
class CrystalRaidCutOffTest : public CrystalRaidBattleTest, public testing::WithParamInterface<bool> {};

TEST_P(CrystalRaidCutOffTest, ARaidThatAStagesClosingResultCutsOffCostsNothing) {
    const int tickets = Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID);
    Rift().TryEnterRaid();
    ASSERT_TRUE(RunUntil([] { return Rift().CurrentBattle == Kind::Raid; }, 30)) << Rift().LastToast;
    EXPECT_EQ(Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID), tickets - 1);
    if (GetParam()) ASSERT_TRUE(RunUntil([] { return Rift().BattleStarted(); }, 30));
    // The stage's result closes in the same frame and sends the game back to the stages, as its close does.
    Session().isReturnLobby = true;
    Session().CurrentDungeonTb = nullptr;
    Session().ChangeGameMode();
    RunUntil([] { return false; }, 3);
    EXPECT_EQ(Rift().CurrentBattle, Kind::None);
    EXPECT_EQ(Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID), tickets) << "a raid never fought costs no ticket";
    EXPECT_TRUE(Rift().PendingEntryToken.empty());
    EXPECT_EQ(PlayersHits(), 0) << "no hit reached the server";
    EXPECT_EQ(Preferences::GetInt(CrystalManager::PREF_RUN_PENDING), 0);
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfterItsStart, CrystalRaidCutOffTest, testing::Bool());

TEST_F(CrystalRaidBattleTest, ARaidWhoseHeroFallsBeforeHisFirstBlowCostsItsTicketAndSendsItsHit) {
    const int tickets = Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID);
    Rift().TryEnterRaid();
    ASSERT_TRUE(RunUntil([] { return Rift().BattleStarted(); }, 60)) << Rift().LastToast;
    // A boss far too strong for him: he falls at once, having dealt nothing.
    ASSERT_EQ(AccountManager::Instance()->BossChallengeDamage, 0);
    PlayerControl::Instance->Dead();

    ASSERT_TRUE(RunUntil([] { return Rift().CurrentBattle == Kind::None && Rift().SubmitsRunning() == 0; }, 60));
    EXPECT_EQ(Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID), tickets - 1) << "a raid lost is a raid fought";
    EXPECT_EQ(PlayersHits(), 1);
    EXPECT_NE(Rift().LastToast, UiText::Get("UiMsg_Crystal_025", "입장권 1장 환급", "Ticket refunded"));
    EXPECT_EQ(Preferences::GetInt(CrystalManager::PREF_RUN_PENDING), 0);
}

TEST_F(CrystalRaidBattleTest, ARaidTappedWhileAStagesResultClosesStartsOrCostsNothing) {
    const int tickets = Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID);
    Rift().TryEnterRaid();
    // The stage's result closes while the entry is asked for, and sends the game back to the stages.
    Session().CurrentDungeonTb = nullptr;
    Session().ChangeGameMode();
    RunUntil([] { return !Session().isSettingGameMode; }, 30);
    const bool fighting =
        Rift().CurrentBattle == Kind::Raid && Rift().BattleStarted() && Session().CurrentGameMode == GAME_MODE::BOSS;
    EXPECT_TRUE(fighting || Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID) == tickets)
        << "the raid neither started nor gave its ticket back";
}

TEST_F(CrystalRaidBattleTest, OtherRaidersFightBesideThePlayerAsTintedSquadsOfThree) {
    FeedRaiders(2);
    const Ref<CrystalGhosts> ghosts = EnterWithGhosts(6);
    ASSERT_TRUE(ghosts);
    ASSERT_EQ(ghosts->Squads().size(), 2u);
    EXPECT_EQ(ghosts->Squads()[0].nick, "Raider1") << "the freshest first";
    for (size_t s = 0; s < 2; ++s) {
        std::vector<int> kinds;
        for (const auto& unit : ghosts->Units())
            if (unit.squad == static_cast<int>(s)) kinds.push_back(unit.kind);
        EXPECT_THAT(kinds, testing::ElementsAre(CrystalGhosts::K_VORLANE, CrystalGhosts::K_MERC, CrystalGhosts::K_PET));
    }

    // A ghost keeps what draws it, its clips and its particles, and the receiver of its clips' events; none of the
    // game's behaviours that came with the copied models, such as the hero's cape and costume motion, stays.
    ASSERT_TRUE(RunUntil([&] { return Behaviours(*ghosts).empty(); }, 5))
        << testing::PrintToString(Behaviours(*ghosts));
    for (const auto& unit : ghosts->Units()) {
        EXPECT_TRUE(unit.anim) << unit.go->Path();
        EXPECT_TRUE(unit.go->GetInChildren<CrystalGhostActor>(Search::All)) << unit.go->Path();
    }

    // Every part of every ghost's figure is tinted and glows pale blue; its shadows stay plain, and the player's own
    // hero is not tinted.
    int ghostShadows = 0;
    const Material* shadowMaterial = nullptr;
    for (const auto& unit : ghosts->Units()) {
        const auto renderers = unit.go->GetAllInChildren<Renderer>(Search::All);
        ASSERT_FALSE(renderers.empty());
        for (const Ref<Renderer>& renderer : renderers) {
            const bool shadow = bool(renderer.As<BlobShadow>());
            ghostShadows += shadow ? 1 : 0;
            if (shadow) shadowMaterial = renderer->SharedMaterial().get();
            EXPECT_EQ(renderer->overrides.IsEmpty(), shadow) << renderer->node->Path();
            if (shadow) continue;
            SurfaceValues look;
            renderer->overrides.ApplyTo(look);
            EXPECT_EQ(look.color, CrystalGhosts::GHOST_TINT) << renderer->node->Path();
            EXPECT_EQ(look.emission, CrystalGhosts::GHOST_GLOW) << renderer->node->Path();
        }
    }
    // So the shadows of the six ghosts are drawn together with the others, not one call each.
    ASSERT_GT(ghostShadows, 6);
    RenderQueue queue;
    queue.Collect(*CameraControl::Instance->MainCamera);
    const auto shadowCalls = std::ranges::count_if(
        queue.Items(), [&](const RenderQueue::Item& item) { return !item.mesh && item.material == shadowMaterial; });
    EXPECT_LE(shadowCalls, 3);
    for (const Ref<Renderer>& renderer : PlayerControl::Instance->node->GetAllInChildren<Renderer>(Search::All)) {
        SurfaceValues look;
        renderer->overrides.ApplyTo(look);
        EXPECT_NE(look.emission, CrystalGhosts::GHOST_GLOW);
    }
}

// A hero in the heaviest look: a set costume on its horse, with the wings of fire. Some of his model's behaviours
// destroy what they made when they go, the mount its horse above all, so the ghosts' copies lose parts while they are
// being stripped.
TEST_F(CrystalRaidBattleTest, AHeroOnHisHorseWithWingsOfFireLendsTheGhostsHisModel) {
    constexpr int kWarhorse = 810601;
    constexpr int kGrimveil = 810317;
    constexpr int kWingsOfFire = 80536;
    for (const int key : {kWarhorse, kGrimveil}) {
        Account().GotCostumeList.push_back(std::make_shared<InvenCostume>(InvenCostume{.key = key, .isGet = true}));
    }
    Account().equippedCostume = kGrimveil;
    Preferences::SetInt(MountCostume::PREF_KEY, kWarhorse);
    Account().EquipList.at(ToInt(EQUIP_TYPE::WING)) = std::make_shared<InvenItem>(InvenItem{.ItemKey = kWingsOfFire});
    MountCostume::Sync(PlayerControl::Instance);
    WingCostume::Sync(PlayerControl::Instance, true);
    ASSERT_TRUE(RunUntil([] {
        const Ref<HorseMount> mount = HorseMount::Of(PlayerControl::Instance);
        return mount && mount->Horse();
    }));
    FeedRaiders(2);

    const Ref<CrystalGhosts> ghosts = EnterWithGhosts(6);
    ASSERT_TRUE(ghosts);
    ASSERT_TRUE(HorseMount::Riding(PlayerControl::Instance)) << "the hero rides into the raid";
    const Ref<HorseMount> mount = HorseMount::Of(PlayerControl::Instance);
    ASSERT_TRUE(mount && mount->Horse()) << "the hero keeps his own horse";
    for (const auto& unit : ghosts->Units()) {
        ASSERT_TRUE(unit.go) << unit.id;
        EXPECT_TRUE(unit.anim) << unit.go->Path();
        EXPECT_FALSE(unit.go->GetInChildren<HorseMount>(Search::All)) << unit.go->Path();
    }
    EXPECT_FALSE(ghosts->Units().front().go->FindDeep(HorseMount::HORSE_NAME)) << "the horse went with its mount";
    EXPECT_TRUE(Behaviours(*ghosts).empty()) << testing::PrintToString(Behaviours(*ghosts));
    RunUntil([] { return false; }, 2);
    EXPECT_EQ(ghosts->Squads().size(), 2u) << "the squads fight on";
}

TEST_F(CrystalRaidBattleTest, AStagesResultThatClosesOverABegunRaidLeavesItToBeFought) {
    // A cleared stage's result stands aside while the player opens the hub over it and enters the raid.
    const auto result = [] { return UIStageReward::Instance; };
    ASSERT_TRUE(RunUntil([&] { return result() && result()->IsOpen(); }, 150));
    const int tickets = Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID);
    Rift().TryEnterRaid();
    ASSERT_TRUE(RunUntil([] { return Rift().BattleStarted(); }, 60)) << Rift().LastToast;

    // Its countdown runs out under the raid, or the player closes it.
    RunUntil([&] { return !result()->IsOpen(); }, 10);
    if (result()->IsOpen()) result()->OnClickBack();
    RunUntil([] { return false; }, 1);
    EXPECT_FALSE(result()->IsOpen());
    EXPECT_EQ(Rift().CurrentBattle, Kind::Raid) << "the raid goes on";
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::BOSS);

    // It ends by its own clock and sends its hit, once.
    ASSERT_TRUE(RunUntil([] { return Rift().CurrentBattle == Kind::None && Rift().SubmitsRunning() == 0; }, 120));
    EXPECT_EQ(PlayersHits(), 1);
    EXPECT_EQ(Rift().TicketCount(TICKET_TYPE::CRYSTAL_RAID), tickets - 1) << "a raid fought costs its ticket";
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::NORMAL) << "and its end brings the game back to the stages";
}

}  // namespace
}  // namespace vorlane
