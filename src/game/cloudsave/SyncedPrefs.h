/*
 * Holds fixed tables of preference keys, split by the type of the stored value: STR_PREFS for
 * text, INT_PREFS for integers. These two share no key. TOWER_PREFS repeats keys of INT_PREFS, so
 * a new tower key belongs in both: with INT_PREFS alone, a restore of a save without it would
 * leave the device's old value in place. The marks of SyncMarks are kept out, since they tell how
 * one device stands against the cloud and would be wrong on another.
 */
#pragma once

// The preferences that travel with the cloud save. A new key of the account must be added here, or it stays behind on
// the device.

#include <string_view>

namespace vorlane::cloudsave {

// clang-format off
inline constexpr std::string_view STR_PREFS[] = {
    "Local_S2GrantedTx", "Local_Gold", "Local_Dia", "Local_PurifiedStone", "Local_DungeonCoin", "Local_MemoryPiece",
    "Local_FlashbackOrb", "Local_Mileage", "Local_Exp", "Local_ExpCapMig12000", "Local_NickName",
    "Local_LastDailyResetDate", "Local_LastMonthlyResetDate", "Local_LastDiceLapResetDate", "Local_LastWeeklyResetDate",
    "Local_NextWeekResetDate", "Local_UserID", "Local_AttendanceCycleStart", "Local_ProfileImage",
    "Local_ProfileSideImage", "Local_ArenaBattleLog", "Local_MailList", "Local_ArenaScoreSeason",
    "Local_ArenaTicketTime", "Local_MonthlyPay_RewardKey", "Local_MonthlyPay_LastGrantDate", "Local_BossWindowDate",
    "Local_BossWindowEnd", "Local_BossAdChargeDate", "Local_BossWindowMeta", "Local_LastPurchaseName",
    "Local_LastPurchaseAt", "Local_LastPurchaseNameKey", "Local_IapResetEpoch", "Local_ClawbackDebt", "Local_OpsState",
    "Local_UsageEvt", "Local_ImmortalStats", "Crystal_TicketWeek", "Crystal_DonateDay", "Local_ArenaFirstWinDate",
    "BossClearedKeys", "ServerMail_AppliedGrants",
};

// A key belongs here only if its value is stored as an integer. A date or text of the same feature
// goes to STR_PREFS, as with Local_BossWindowCount here and Local_BossWindowDate there.
// Local_SkillSetNum and SkillSetNum are two separate keys, so neither may be dropped as a
// duplicate. Numbered families are written out one by one: Local_DispatchExp has a first number
// from 1 to 8 and a second of 1 or 2, so a ninth group would need two entries of its own, 9_1 and
// 9_2.
inline constexpr std::string_view INT_PREFS[] = {
    "Local_GameStage", "Local_BestStage", "Local_AttendanceCount", "Local_SkillSetNum", "Local_EquippedCostume",
    "Local_EquippedWing", "Local_EquippedMount", "Local_AppearanceCostume", "Local_AppearanceWing",
    "Local_EquippedTitle", "Local_AccessTime", "Local_FastBattleCount", "Local_IsAttendance",
    "Local_IsSpecialAttendance", "Local_NickChanged", "Local_SpecialAttendanceCount", "Local_NickChangeCount",
    "Local_Sanguo3Complete", "Local_Wing3Complete", "SkillSetNum", "ChallengeStage", "Local_GuideFinished",
    "Local_GuideLastKey", "MS_pay_count_10", "MS_pay_amount_100k", "MS_pay_amount_1m", "MS_user_level_100",
    "MS_guide_play_100", "MS_summon_level_10", "Local_DispatchExp_1_1", "Local_DispatchExp_1_2",
    "Local_DispatchExp_2_1", "Local_DispatchExp_2_2", "Local_DispatchExp_3_1", "Local_DispatchExp_3_2",
    "Local_DispatchExp_4_1", "Local_DispatchExp_4_2", "Local_DispatchExp_5_1", "Local_DispatchExp_5_2",
    "Local_DispatchExp_6_1", "Local_DispatchExp_6_2", "Local_DispatchExp_7_1", "Local_DispatchExp_7_2",
    "Local_DispatchExp_8_1", "Local_DispatchExp_8_2", "Local_ArenaScore", "Local_ArenaTicket", "Local_ArenaTicketFree",
    "Local_MonthlyPay_RemainingDays", "Local_AttendancePassBase", "Local_PassRound_1", "Local_PassRound_2",
    "Local_PassRound_3", "Local_PassRound_4", "Local_BossWindowCount", "Local_BossAdChargeCount",
    "Local_RankReward_POWER", "Local_RankReward_STAGE", "Local_RankReward_DUNGEON_1", "Local_RankReward_DUNGEON_2",
    "Local_RankReward_DUNGEON_3", "Local_RankReward_DUNGEON_4", "Crystal_DonateAmt", "StoreReview", "DontSeeNotice",
    "PushAlarm", "Local_FrameDefault45_v1", "Local_RouletteBoxCountReset_v2", "TermsCheck", "Local_IsNextStage",
    "Local_S2LinkReward", "Local_TowerBest", "Local_TowerBestAt", "Local_TowerDay", "Local_TowerEnter",
    "Local_TowerRewarded", "Local_TowerRiseDay", "Local_TowerRiseBase",
};

/// Deleted by a restore of a save that lacks them.
inline constexpr std::string_view TOWER_PREFS[] = {
    "Local_TowerBest", "Local_TowerBestAt", "Local_TowerDay", "Local_TowerEnter", "Local_TowerRewarded",
    "Local_TowerRiseDay", "Local_TowerRiseBase",
};

/// Keys that a development build reports when they are in use but in neither list.
inline constexpr std::string_view WATCH_PREFS[] = {
    "Crystal_TicketWeek", "Crystal_DonateDay", "Crystal_DonateAmt", "StoreReview", "DontSeeNotice", "PushAlarm",
    "TermsCheck", "Local_FrameDefault45_v1", "Local_RouletteBoxCountReset_v2", "Local_IsNextStage",
    "Local_ArenaSubmitLastFailAt",
};
// clang-format on

}  // namespace vorlane::cloudsave
