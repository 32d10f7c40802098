#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/foundation/records/Enums.h"

namespace vorlane {

struct MercenaryInfo;
struct PetInfo;

/// What the screens and the hero make of an action. Every call skips those that do not exist, so the actions run
/// without a scene.
class ActionViews {
public:
    /// The tabs of the inventory's other things.
    enum class BagTab { Materials = 0, Jewels = 1 };

    static void Toast(const std::string& text);
    static void CountGuideMission(GUIDE_MISSION_TYPE type, int subType, int count);
    /// Reports a completed stage, floor or boss to the analytics.
    static void ReportCleared(const std::string& area, const std::string& step);

    static void MarkBagNew();
    static void MarkBoxesNew();
    /// Marks the bag while it holds a box that opens, a stack that only grew included.
    static void RefreshBagBadge();
    static void RefreshBag(BagTab tab);
    static void RefreshJewelCrafting();
    static void RefreshTickets();
    /// Adds boxes to what the sleep screen shows as gained, while it is on.
    static void TallyBoxesInSleep(int useItemKey, int count);

    static void RefreshCompanionCard(const std::shared_ptr<MercenaryInfo>& mercenary);
    static void RefreshCompanionCard(const std::shared_ptr<PetInfo>& pet);
    /// The companions' cards and the marks of those that can grow now, without laying the list out.
    static void RefreshCompanionLists();
    /// The skill panel's cells and the HUD's mark of skills that can grow now, on the next frame.
    static void RefreshSkillList();
    static void RefreshPortraits();
    static void RefreshTitle();
    /// The character popup's detailed stats, while they are open.
    static void RefreshDetailStats();

    /// @param classification a COL_KNOW_CLASS, whose tab is marked.
    static void MarkCollectionNew(int classification);
    static void RefreshCollectionStatus();

    /// Computes the team's power afresh and answers it.
    static std::int64_t RecalculateTeamPower();
    static void ShowTeamPowerChange(std::int64_t before);
};

}  // namespace vorlane
