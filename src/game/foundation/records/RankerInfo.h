#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/JsonFields.h"
#include "base/OrderedMap.h"
#include "game/foundation/records/CompanionRecords.h"

namespace vorlane {

/// The portrait of a hero who wears no costume.
inline constexpr const char* kDefaultCostumeImage = "cha_skin_a_rank001";

/// A leaderboard entry.
struct RankerInfo {
    /// The profile that lists show.
    struct extraInfo {
        std::string NickName;
        std::string ProfileImage;
        std::string ProfileSideImage;
        std::string ProfileCostumeImage = kDefaultCostumeImage;
        int Costume = 0;
        std::string Guild;
        int Wing = 0;
        int EquipmentTitleKey = 0;
        std::uint64_t Exp = 0;
        std::int64_t Power = 0;

        VORLANE_JSON_FIELDS(NickName, ProfileImage, ProfileSideImage, ProfileCostumeImage, Costume, Guild, Wing,
                            EquipmentTitleKey, Exp, Power);
    };

    /// The combat snapshot from which an arena opponent is rebuilt. A rate of -1 was not recorded.
    struct extraDetailInfo {
        using StatMap = OrderedMap<int, float>;

        std::string NickName;
        std::string ProfileImage;
        std::string ProfileSideImage;
        std::string ProfileCostumeImage = kDefaultCostumeImage;
        int EquipmentTitleKey = 0;
        int BestStage = 0;
        std::uint64_t Exp = 0;
        OrderedMap<int, std::vector<int>> SkillSet;        ///< Skill keys by preset.
        std::vector<int> StatList;                         ///< Upgrade levels.
        std::vector<std::shared_ptr<InvenItem>> EqipList;  ///< Null for an empty slot.
        std::shared_ptr<MercenaryInfo> Mercenary;
        std::shared_ptr<PetInfo> Pet;
        OrderedMap<int, std::vector<float>> PermBuff;  ///< By buff key.
        StatMap FinalStat;                             ///< By STAT.
        OrderedMap<int, std::vector<int>> SkillLv;     ///< By skill key.
        float CoolRate = 0;
        float CoolRateRaw = -1;  ///< Before caps.
        int SkillSetNum = 0;     ///< The active preset.
        StatMap MercStat;
        StatMap PetStat;
        StatMap BaseStat;
        float ResT = -1;     ///< Resonance rate.
        float ResGAuto = 1;  ///< Resonance amplification of auto attacks.
        float ResGSkill = 1;
        float ConvMulSnap = 1;  ///< The permanent conversion multiplier.
        float DodgeFinal = -1;
        StatMap MercBase;
        StatMap PetBase;
        StatMap PermRate;
        StatMap MercRate;
        StatMap PetRate;
        int GemAtkDownGrade = 0;
        int GemDefDownGrade = 0;
        float GemAtkDownRate = -1;
        float GemDefDownRate = -1;
        float GemAtkDownRaw = -1;  ///< Before caps.
        float GemDefDownRaw = -1;
        float StunBonus = 0;
        float MercStunBonus = 0;
        float PetStunBonus = 0;

        VORLANE_JSON_FIELDS(NickName, ProfileImage, ProfileSideImage, ProfileCostumeImage, EquipmentTitleKey, BestStage,
                            Exp, SkillSet, StatList, EqipList, Mercenary, Pet, PermBuff, FinalStat, SkillLv, CoolRate,
                            CoolRateRaw, SkillSetNum, MercStat, PetStat, BaseStat, ResT, ResGAuto, ResGSkill,
                            ConvMulSnap, DodgeFinal, MercBase, PetBase, PermRate, MercRate, PetRate, GemAtkDownGrade,
                            GemDefDownGrade, GemAtkDownRate, GemDefDownRate, GemAtkDownRaw, GemDefDownRaw, StunBonus,
                            MercStunBonus, PetStunBonus);
    };

    std::string pid;
    std::string uid;
    int serverId = 0;
    std::int64_t score = 0;
    double scoreD = 0;
    int rank = 0;
    std::int64_t updatedAtMs = 0;
    std::shared_ptr<extraInfo> xbase = std::make_shared<extraInfo>();                 ///< A stored entry may lack it.
    std::shared_ptr<extraDetailInfo> xprofile = std::make_shared<extraDetailInfo>();  ///< A stored entry may lack it.

    VORLANE_JSON_FIELDS(pid, uid, serverId, score, scoreD, rank, updatedAtMs, xbase, xprofile);
};

/// What the ranks `from` to `to` receive.
struct ArenaRewardTier {
    int from = 0;
    int to = 0;
    std::vector<int> keys;
    std::vector<int> counts;

    VORLANE_JSON_FIELDS(from, to, keys, counts);
};

/// One entry of the arena's battle log.
struct ArenaBattleRecord {
    std::string enemyNick;
    bool isWin = false;
    int seasonNum = 0;
    std::int64_t score = 0;  ///< After the battle.
    std::string enemyPid;
    std::string enemyJson;  ///< The opponent's `RankerInfo`.
    bool isDefense = false;
    std::string recId;
    std::int64_t atMs = 0;
    std::string seasonId;
    int scoreDelta = 0;
    std::string enemyUid;

    VORLANE_JSON_FIELDS(enemyNick, isWin, seasonNum, score, enemyPid, enemyJson, isDefense, recId, atMs, seasonId,
                        scoreDelta, enemyUid);
};

}  // namespace vorlane
