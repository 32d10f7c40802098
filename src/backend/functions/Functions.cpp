/*
 * Takes a client's call by name to the function that serves it, runs the jobs that depend on time,
 * and holds helpers that several functions share. CallFunction settles who calls and for which
 * character before the function runs, so a function can rely on a signed-in caller who owns the
 * cid. GameTableRows keeps the game's tables in memory for the whole process.
 */
#include "backend/functions/Functions.h"
#include "backend/functions/arcade/MiniGames.h"
#include "backend/functions/arena/Arena.h"
#include "backend/functions/rift/Rift.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "backend/protocol/Refusal.h"
#include "backend/services/Characters.h"
#include "backend/services/Seeds.h"
#include "base/Log.h"

namespace vorlane::backend {
namespace {

// A function can be called by clients only if it stands here, under the exact name they send. The
// search goes through the entries one by one, so their order does not matter.
constexpr std::pair<std::string_view, Json (*)(const Call&)> kFunctions[] = {
    {"claimArenaDaily", ClaimArenaDaily},
    {"claimDebtReward", ClaimDebtReward},
    {"claimNickname", ClaimNickname},
    {"claimServerSession", ClaimServerSession},
    {"claimSpendReward", ClaimSpendReward},
    {"claimUsageReward", ClaimUsageReward},
    {"createServerCharacter", CreateServerCharacter},
    {"donateCrystal", DonateCrystal},
    {"enterRaid", EnterRaid},
    {"getArenaRewards", GetArenaRewards},
    {"getOpsEventStatus", GetOpsEventStatus},
    {"guildBossEnter", GuildBossEnter},
    {"guildBossHit", GuildBossHit},
    {"guildBossSweep", GuildBossSweep},
    {"guildCancelRequest", GuildCancelRequest},
    {"guildCheckIn", GuildCheckIn},
    {"guildCheerGift", GuildCheerGift},
    {"guildCreate", GuildCreate},
    {"guildDonate", GuildDonate},
    {"guildHandleRequest", GuildHandleRequest},
    {"guildJoin", GuildJoin},
    {"guildKick", GuildKick},
    {"guildLeave", GuildLeave},
    {"guildSetRole", GuildSetRole},
    {"guildShopBuy", GuildShopBuy},
    {"guildTouch", GuildTouch},
    {"guildUpdate", GuildUpdate},
    {"getSpendRewardStatus", GetSpendRewardStatus},
    {"listMyCharacters", ListMyCharacters},
    {"miniGetBoard", MiniGetBoard},
    {"miniStartRun", MiniStartRun},
    {"miniSubmitRun", MiniSubmitRun},
    {"peekCharacter", PeekCharacter},
    {"redeemCoupon", RedeemCoupon},
    {"recordGrowthPack", RecordGrowthPack},
    {"recordStandInPurchase", RecordStandInPurchase},
    {"refreshArenaProfile", RefreshArenaProfile},
    {"reportTimedOffer", ReportTimedOffer},
    {"seedArenaNpcs", SeedArenaNpcs},
    {"sleepWeather", SleepWeather},
    {"startArenaMatch", StartArenaMatch},
    {"submitArenaResult", SubmitArenaResult},
    {"submitRaidHit", SubmitRaidHit},
    {"xsollaDeeplinkToken", XsollaDeeplinkToken},
};

}  // namespace

Json CallFunction(const std::string& name, const Json& data, Services& services, const Caller& caller) {
    const auto function = std::ranges::find(kFunctions, name, [](const auto& entry) { return entry.first; });
    if (function == std::end(kFunctions)) throw Refusal(ErrorCode::NotFound, "no_such_function");
    if (caller.uid.empty()) throw Refusal(ErrorCode::Unauthenticated, "no_auth");

    // A call that names no character means the one whose cid is the caller's uid. Either way the
    // cid goes through the ownership check below.
    const std::string cid = data["cid"].IsNull() ? caller.uid : data["cid"].AsText();
    if (!OwnsCharacter(caller.uid, cid)) throw Refusal(ErrorCode::PermissionDenied, "foreign_cid");
    return function->second({services, caller, cid, data});
}

// All the jobs get the same time and run in this order. Nothing is caught between them, so one
// that throws keeps the later ones from running in this round.
void RunTimedJobs(Services& services, int64_t now) {
    arena::PayEndedSeasons(services, now);
    minigames::Settle(services, now);
    rift::RunStandIns(services, now);
    rift::PayEndedSeasons(services, now);
    rift::SizeRaidBosses(services, now);
}

// Anything but text becomes empty text, and the limit of 64 counts bytes, not characters.
std::string BoardText(const Json& value) {
    constexpr std::size_t kLongestText = 64;
    std::string text = value.IsText() ? value.AsText() : std::string();
    if (text.size() > kLongestText) text.resize(kLongestText);
    return text;
}

std::string ClaimedNickname(const Call& call) {
    return ClaimedNickname(call.services, call.cid);
}

// Two different refusals: the call names a character other than the caller's on server 2, or it
// names the right one but that has not been created.
void RequireServer2Character(const Call& call) {
    if (call.cid != Server2Cid(call.caller.uid)) throw Refusal::Invalid("not_server_2");
    if (!HasServer2Character(call.services.tree, call.caller.uid)) {
        throw Refusal(ErrorCode::FailedPrecondition, "no_character");
    }
}

// The reference outlives the lock: a std::map does not move its elements when others are added,
// and none is removed or changed here. The tag only marks the log line.
const Json& GameTableRows(const Services& services, const char* table, std::string_view tag) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, Json> tables;
    const std::lock_guard lock(mutex);
    // The folder is part of the key, so services with different resource folders do not get each
    // other's rows.
    const auto key = std::pair(services.resources.string(), std::string(table));
    auto found = tables.find(key);
    if (found == tables.end()) {
        // Stays null when there is no folder or the file cannot be read. That null is kept too, so
        // a failure is logged once for a table and not tried again while the process runs.
        Json rows;
        if (!services.resources.empty()) {
            try {
                rows = ReadJsonFile(services.resources / table)["value"];
            } catch (const std::exception& error) {
                Log::Error("[{0}] {1}", tag, error.what());
            }
        }
        found = tables.emplace(key, std::move(rows)).first;
    }
    return found->second;
}

}  // namespace vorlane::backend
