#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

namespace Tables {
struct Collection_title;
}

/// The collection of knowledge.
class UICollection_Knewledge : public UIPopup {
public:
    static inline Ref<UICollection_Knewledge> Instance;

    std::vector<Ref<Node>> topTabNotiList;  ///< The new marks, by classification less 1.
};

/// The collection of memories.
class UICollection_Memory : public UIPopup {
public:
    static inline Ref<UICollection_Memory> Instance;
};

/// The collection of truths.
class UICollection_Truth : public UIPopup {
public:
    static inline Ref<UICollection_Truth> Instance;
};

/// The collection of titles.
class UICollectionTitle : public UIPopup {
public:
    static inline Ref<UICollectionTitle> Instance;

    /// The stats that owning a title grants, on one line.
    static std::string ReturnRetentionOptionTxt(const Tables::Collection_title* row);
};

/// Lists the bonuses of what is owned.
class UICollectionRetentionEffect : public UIPopup {
public:
    static inline Ref<UICollectionRetentionEffect> Instance;
};

/// Sums up what the collections grant.
class UICollectionStatus : public UIPopup {
public:
    static inline Ref<UICollectionStatus> Instance;

    /// Has every block of `slotList` redraw its tiers.
    void RefreshRewardGrids();
};

/// The collection of enhancements.
class UICollection_Enhance : public UIPopup {
public:
    static inline Ref<UICollection_Enhance> Instance;
};

}  // namespace vorlane
