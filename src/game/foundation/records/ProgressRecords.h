#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/JsonFields.h"

namespace vorlane {

/// The progress of one mission.
struct QuestInfo {
    int questKey = 0;
    std::int64_t count = 0;
    int clearCount = 0;  ///< How often its reward was taken.

    VORLANE_JSON_FIELDS(questKey, count, clearCount);
};

/// The progress of one guide step.
struct GuideQuestInfo {
    int questKey = 0;
    std::int64_t count = 0;
    int clearCount = 0;  ///< Sub-steps already rewarded.

    VORLANE_JSON_FIELDS(questKey, count, clearCount);
};

/// One entry of a collection.
struct CollectionData {
    int tbKey = 0;             ///< The collection's row.
    std::vector<int> listKey;  ///< The things registered into it.
    int slotSate = -1;         ///< A COLLECTION_STATE value.

    VORLANE_JSON_FIELDS(tbKey, listKey, slotSate);
};

/// One entry of the enhancement collection.
struct CollectionEnhanceData {
    int CollectionKey = 0;
    int slotState = -1;  ///< A COLLECTION_STATE value.
    int enhanceCount = 0;
    bool maxEnhance = false;
    bool isSelect = false;

    VORLANE_JSON_FIELDS(CollectionKey, slotState, enhanceCount, maxEnhance, isSelect);
};

/// The purchases of one shop product.
struct BMProductInfo {
    int BuyCount = 0;
    std::vector<std::int64_t> BuyTimesMs;  ///< Epoch milliseconds.
    std::vector<DateTime> RemainTime;      ///< The dates that the limit resets go by.

    VORLANE_JSON_FIELDS(BuyCount, BuyTimesMs, RemainTime);
};

/// One segment of the market's roulette wheel.
struct RouletteItemData {
    std::string rewardTbKey;
    int pieceIndex = 0;

    VORLANE_JSON_FIELDS(rewardTbKey, pieceIndex);
};

}  // namespace vorlane
