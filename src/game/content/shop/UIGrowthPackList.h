#pragma once

#include <string>
#include <vector>

#include "game/content/shop/TimedOffers.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Label;
class Sprite;

/// The running growth packs side by side, one row each with its name, what it gives and its buy button: what the
/// HUD's growth icon opens.
class UIGrowthPackList : public UIPopup {
public:
    static inline Ref<UIGrowthPackList> Instance;
    static constexpr float rowGap = 150;

    /// One row of the list.
    struct Row {
        Ref<Node> go;
        Ref<Sprite> icon;
        Ref<Label> name, desc, price;
        Ref<Button> buyUi;
        const TimedOffers::Offer* offer = nullptr;
    };

    /// Opens or refreshes the list while a growth pack runs; whether it is open.
    static bool Show();
    /// The list, made on first use beside the timed offer's popup; none where it cannot be made.
    static Ref<UIGrowthPackList> Ensure();
    /// What a product gives, as the list sums it up: its diamonds first, then its mileage.
    static std::string RewardSummary(const Tables::BM& bm);

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;
    void Refresh();
    void OnBuy(int row);
    void OnDetail(int row);

    Ref<Label> titleTxt, remainTxt;
    const std::vector<Row>& Rows() const { return _rows; }
    bool DetailBusy() const { return _detailBusy; }

private:
    void BuildLayout() override;  // UIGrowthPackListLayout.cpp
    void OnOpenFrame() override;
    Routine OpenDetailWhenReady(const TimedOffers::Offer* offer);

    std::vector<Row> _rows;
    double _nextTick = 0;
    bool _detailBusy = false;
};

}  // namespace vorlane
