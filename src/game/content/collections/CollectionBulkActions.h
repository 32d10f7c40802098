#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "widgets/Click.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class AccountManager;
class Button;
class Node;
class UICollectionTitle;
class UICollection_Enhance;
struct CollectionEnhanceData;

namespace Tables {
struct Collection_Enhance;
struct Collection_title;
}  // namespace Tables

/// What may be unlocked or enhanced in the collections now: the tests that the badges, the single buttons and the
/// actions on a whole tab share, so that they never disagree.
class CollectionBulkActions {
public:
    static constexpr Vec3 ENHANCE_BTN_POS{500, -560, 0};
    static constexpr Vec3 ENHANCE_ALL_BTN_POS{280, -560, 0};
    static constexpr Vec3 TITLE_BTN_POS{500, -560, 0};
    static constexpr Vec3 SUBTAB_NOTI_OFFSET{75, 28, 0};
    /// The classification of each tab of the enhancement popup.
    static constexpr int SUBTAB_CLS[5] = {1, 2, 3, 4, 6};
    /// The most enhancements that one press makes.
    static constexpr int MAX_ENHANCEMENTS = 1000;

    /// Gives the enhancement popup its buttons that unlock, and enhance, every ready set of the open tab.
    static void AttachEnhance(Ref<UICollection_Enhance> ui);
    static void UnlockAllEnhance(Ref<UICollection_Enhance> ui);
    /// Raises every ready set of the open tab one level a pass, in key order, until none can rise or 1000 have.
    static void EnhanceAllInTab(Ref<UICollection_Enhance> ui);
    /// Lights each tab of the enhancement popup where a set can be unlocked or enhanced.
    static void RefreshEnhanceTabNotis(Ref<UICollection_Enhance> ui);
    /// The tab of a classification.
    static int TabOf(int classification) { return classification == 6 ? 4 : classification - 1; }
    static constexpr float BTN_W = 200;
    static constexpr float BTN_H = 58;

    /// Gives the title popup its button that unlocks every title whose goal is reached.
    static void AttachTitle(Ref<UICollectionTitle> ui);
    /// Unlocks every displayed title whose goal is reached, in one call, and says how many.
    static void UnlockAllTitles(Ref<UICollectionTitle> ui);
    /// One bulk button; nothing without a parent.
    static Ref<Button> MakeButton(Ref<Node> parent, std::string_view label, Vec3 localPos, Click onClick);
    /// The text of the key, or the fallback where the table has none.
    static std::string Txt(std::string_view key, std::string_view fallback);

    /// The level of the owned thing with that key: equipment by its enhancement, companions and skills by their
    /// level, relics by their enhancement; 0 when none is owned.
    static int TargetOf(const AccountManager& am, int item);
    /// Whether the player has a record of the thing at all, and its level then.
    static bool HasTarget(const AccountManager& am, int item, int& level);
    /// Every member of the set is at level 1 or above.
    static bool AllUnlockItemsReady(const AccountManager& am, const Tables::Collection_Enhance& tb);
    /// The balance of goods 1, 2, 3, 4, 6 and 7 covers the cost; any other kind never does.
    static bool HasGoods(const AccountManager& am, int kind, std::int64_t cost);

    /// The steps of member `j` before it reaches its cap: cap / step, or 0 without a step.
    static int TopOf(const Tables::Collection_Enhance& tb, std::size_t j);
    /// The set has gone every step of every member.
    static bool IsMaxEnhanced(const Tables::Collection_Enhance& tb, int n);
    /// The level member `j` must have: 1 to unlock, 5 for the first enhancement, then step × (n + 1) while steps
    /// remain and the cap after that.
    static int NeedOf(const Tables::Collection_Enhance& tb, std::size_t j, bool unlocked, int n);
    /// Every member has the level that the next step from `n` asks for.
    static bool CanEnhanceAtLevel(const AccountManager& am, const Tables::Collection_Enhance& tb, int n);
    /// The price of the step from level `n`: the unlock's at 0.
    static std::int64_t PriceAt(const Tables::Collection_Enhance& tb, int n);
    /// The set can take its next step now, unlock or enhancement, members and goods both.
    static bool CanAdvance(const AccountManager& am, const Tables::Collection_Enhance& tb,
                           const CollectionEnhanceData* record);

    /// How far the player has come towards the title's goal.
    static int TitleAchieveCount(const AccountManager& am, const Tables::Collection_title& tb);
    /// The knowledge of equipment of one group, or of all of it.
    static int CountKnowledgeEquip(const AccountManager& am, int sub);
    /// A displayed title that is not unlocked and whose goal is reached.
    static bool IsTitleUnlockable(const AccountManager& am, const Tables::Collection_title& tb);
};

}  // namespace vorlane
