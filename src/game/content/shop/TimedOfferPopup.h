#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/content/shop/TimedOffers.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Grid;
class Label;
class ScrollView;
class Sprite;

namespace Tables {
struct BM;
}

/// The popup of one timed offer: its picture, name and catch phrase, its value, what it gives, the time left and the
/// buy button.
class TimedOfferPopup : public UIPopup {
public:
    static inline Ref<TimedOfferPopup> Instance;

    /// Hands the offer to the popup and opens it; whether it is then open.
    static bool Show(const TimedOffers::Offer& offer);

    void PopupOpen() override;
    void PopupClose() override;
    void OnClickBuy();
    void OnClickRefundNoti();

    /// The line under the catch phrase: the time left, the one-time note and the mileage it gives.
    void RefreshInfo();

    Ref<Label> titleTxt, productNameTxt, catchPhraseTxt, infoTxt, efficiencyPercentTxt, efficiencyStrTxt, priceTxt;
    Ref<Node> refundObj;
    Ref<Sprite> artTex;
    Ref<Grid> rewardsGrid;
    Ref<ScrollView> scrollView;

    const TimedOffers::Offer* Offer() const { return _offer; }
    const std::vector<Ref<Node>>& Cells() const { return _created; }

private:
    void BuildLayout() override;  // TimedOfferPopupLayout.cpp
    void OnOpenFrame() override;
    void SetTexts();
    void SetArt();
    void SetRewards();
    void ClearRewards();

    const TimedOffers::Offer* _offer = nullptr;
    const Tables::BM* _bm = nullptr;
    std::vector<Ref<Node>> _created;
    double _nextTick = 0;
    int _gridPer0 = -1;
    Vec3 _gridScale0{1, 1, 1};
};

/// The HUD's row of running timed offers: an icon with its countdown for each, and one for all the growth packs.
class TimedOfferHud : public Component {
public:
    static constexpr float CELL_W = 80;
    static constexpr float LABEL_W = 76;
    static constexpr const char* BUNDLE_ID = "growthpacks";

    /// Makes an icon for every offer after the prepared ones, and the growth packs' shared icon.
    void Wire();
    /// Shows the icons of the running offers with their time left.
    void Refresh();
    void OnClickOffer(const std::string& id);
    /// The growth packs' list, or the detail of the first one running.
    void OnClickGrowthPacks();
    /// Sets a card's time left, in whole days where its days and hours would have to shrink below the caption's size;
    /// where no picture is made, at the next look, with the time last given.
    static void ShowRemain(const Ref<Label>& label, double seconds);

    std::vector<std::string> offerIds;
    std::vector<Ref<Node>> icons;
    std::vector<Ref<Label>> labels;
    Ref<Grid> grid;

    Ref<Node> BundleIcon() const { return _bundleIcon; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void AddMadeIcons();
    void FitLabels();

    double _next = 0;
    double _nextReport = 0;
    bool _wired = false;
    Ref<Node> _bundleIcon;
    Ref<Label> _bundleLabel;
    HandlerId _changed = 0;
};

}  // namespace vorlane
