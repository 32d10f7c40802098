#pragma once

#include <functional>
#include <string>

#include "backend/services/Services.h"

/// The functions that devices call. Each has a file of its own, a declaration here and a line in Functions.cpp.
/// One runs alone and in one transaction: when it throws a Refusal, nothing of it remains.
namespace vorlane::backend {

struct Call {
    Services& services;
    const Caller& caller;  ///< Signed in.
    std::string cid;       ///< One of the caller's characters: the one that the data names, else that of server 1.
    const Json& data;
};

/// The work that falls due with time, such as the arena's payouts. Run in a transaction, on any request once due.
void RunTimedJobs(Services& services, int64_t now);

Json CallFunction(const std::string& name, const Json& data, Services& services, const Caller& caller);

/// Throws a Refusal unless the call is made for an existing character on server 2.
void RequireServer2Character(const Call& call);

/// A text of the call's as a board shows it: cut to 64 bytes, and empty for what is not a text.
std::string BoardText(const Json& value);
/// The caller's character's claimed name.
std::string ClaimedNickname(const Call& call);

Json ClaimArenaDaily(const Call& call);
Json ClaimDebtReward(const Call& call);
Json ClaimNickname(const Call& call);
Json ClaimServerSession(const Call& call);
Json ClaimSpendReward(const Call& call);
Json ClaimUsageReward(const Call& call);
Json CreateServerCharacter(const Call& call);
Json DonateCrystal(const Call& call);
Json EnterRaid(const Call& call);
Json GetArenaRewards(const Call& call);
Json GetOpsEventStatus(const Call& call);
Json GuildBossEnter(const Call& call);
Json GuildBossHit(const Call& call);
Json GuildBossSweep(const Call& call);
Json GuildCancelRequest(const Call& call);
Json GuildCheckIn(const Call& call);
/// Reports a bought cheer pack: every member of the buyer's guild gets its gift by mail.
Json GuildCheerGift(const Call& call);
Json GuildCreate(const Call& call);
Json GuildDonate(const Call& call);
Json GuildHandleRequest(const Call& call);
Json GuildJoin(const Call& call);
Json GuildKick(const Call& call);
Json GuildLeave(const Call& call);
Json GuildSetRole(const Call& call);
Json GuildShopBuy(const Call& call);
Json GuildTouch(const Call& call);
Json GuildUpdate(const Call& call);
Json GetSpendRewardStatus(const Call& call);
Json ListMyCharacters(const Call& call);
Json MiniGetBoard(const Call& call);
Json MiniStartRun(const Call& call);
Json MiniSubmitRun(const Call& call);
Json PeekCharacter(const Call& call);
Json RecordGrowthPack(const Call& call);
/// The stand-in store's record of a purchase that it completed, under `payments/<cid>/<transaction>`.
Json RecordStandInPurchase(const Call& call);
Json RedeemCoupon(const Call& call);
Json RefreshArenaProfile(const Call& call);
Json ReportTimedOffer(const Call& call);
Json SeedArenaNpcs(const Call& call);
Json SleepWeather(const Call& call);
Json StartArenaMatch(const Call& call);
Json SubmitRaidHit(const Call& call);
Json SubmitArenaResult(const Call& call);
Json XsollaDeeplinkToken(const Call& call);

/// The rows (its "value") of one of the game's tables under the resource folder, read once for each folder and kept;
/// empty, with the error logged under `tag`, where the folder is unset or the table cannot be read.
const Json& GameTableRows(const Services& services, const char* table, std::string_view tag);

/// Keeps a chat node to its newest lines after a device has written to it; `leaving` hears of each line before it goes.
void TrimChat(Services& services, const Path& written, const std::function<void(const Path& line)>& leaving);
/// Writes into a global chat line that a device has just pushed its sender's rank on the power board, as the server
/// holds it at `now`: zero-based, or -1 without a score there.
void StampChatRank(Services& services, const Path& written, int64_t now);

}  // namespace vorlane::backend
