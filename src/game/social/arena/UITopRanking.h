#pragma once

#include <memory>
#include <vector>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Label;
class Sprite;
class TabStrip;
class CharProfileSlot;
struct RankerInfo;
enum class RANKING_TYPE;

/// The first three players of each world board at a glance, opened from the HUD's rank line; the whole board is one
/// tap further, in the rankings.
class UITopRanking : public UIPopup {
public:
    static inline Ref<UITopRanking> Instance;

    static constexpr int kPlaces = 3;
    /// The rankings' tab of each toggle, in toggle order: power, stage, level and the daily dungeons' total.
    static constexpr int kRankingTabs[] = {0, 1, 3, 4};

    void PopupOpen() override;
    void PopupClose() override;

    /// Makes the toggle's index the current tab and reads its board; no change when it already is.
    void OnClickToggle(Ref<Node> toggle);
    /// Reads the tab's board and fills the three places, dropping any answer for an earlier request.
    void SetRanking(int tab);
    void OnClickPlace(int place);
    /// The whole board of the current tab, in the rankings.
    void OnClickAllRankings();

    static RANKING_TYPE BoardOfToggle(int tab);

    // Widgets (UITopRankingLayout.cpp).
    Ref<TabStrip> toggleStrip;
    std::vector<Ref<Node>> UIToggles;
    std::vector<Ref<Label>> RankName, RankAttack, RankGuild;
    std::vector<Ref<CharProfileSlot>> RankCharacter;
    std::vector<Ref<Sprite>> RankMark;
    Ref<Node> emptyTxt;

    int currentTap = 0;
    /// The places shown, for a tap on one of them.
    std::vector<std::shared_ptr<RankerInfo>> shown;

private:
    void BuildLayout() override;  // UITopRankingLayout.cpp
    void OnCreate() override;
    void OnClickToggleIndex(int tab);
    void FillPlace(int place, const std::shared_ptr<RankerInfo>& entry);

    int request = 0;
};

}  // namespace vorlane
