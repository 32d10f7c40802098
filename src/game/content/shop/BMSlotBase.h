#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace vorlane {

class Button;
class Label;
class Sprite;

namespace Tables {
struct BM;
}

/// The layouts of a product card.
enum class BMSlotType { Length = 0, Width = 1, Small = 2 };

/// The base of the shop's product cards: shows one product's name, image, price, buy count and lock, and starts its
/// purchase when the buy button is tapped.
class BMSlotBase : public Component {
public:
    // The quantity row of the purchase dialog.
    static constexpr float QTY_ROW_Y = -60.0f;
    static constexpr float QTY_DESC_Y = 45.0f;
    static constexpr Vec3 QTY_MINUS_POS{-190, -60, 0};
    static constexpr Vec3 QTY_LABEL_POS{-55, -60, 0};
    static constexpr Vec3 QTY_PLUS_POS{80, -60, 0};
    static constexpr Vec3 QTY_MAX_POS{210, -60, 0};
    static constexpr int QTY_BTN_W = 84;
    static constexpr int QTY_BTN_H = 44;
    static constexpr int QTY_BTN_FONT = 28;
    static constexpr int QTY_LABEL_FONT = 30;
    /// Products without a buy limit that still get the quantity row.
    static constexpr int UNLIMITED_QTY_WHITELIST[] = {800828};

    /// The size of a card of each layout.
    static Vec2 SizeOf(BMSlotType type);
    /// Builds an empty, hidden card of that layout under `parent`; SetBMSlotInfo fills and shows it.
    static Ref<BMSlotBase> Create(Ref<Node> parent, BMSlotType type, std::string name);

    /// Binds the card to a product and draws it; again with the same key to refresh. A key without a row leaves
    /// the card as it is.
    virtual void SetBMSlotInfo(int key);

    /// The buy button: asks for confirmation, with a quantity row where several units may be bought at once.
    void OnClickBuyBMProduct();
    /// The confirmation's action.
    void BuyProduction();

    /// Whether a product gets the quantity row in its purchase dialog.
    static bool UseQuantitySelect(const Tables::BM* row);
    /// The purchase dialog's total line for `qty` units.
    std::string BuildTotalText(int qty) const;
    /// The name of the card's currency: mileage, diamonds, or empty.
    std::string CostName() const;
    /// The balance that the card's price is paid from: mileage, else diamonds.
    static std::int64_t Balance(const Tables::BM* row);
    /// The units of the product bought in its current period.
    static int BoughtCount(int key);

    BMSlotType SlotType = BMSlotType::Length;

    Ref<Sprite> BMImage;
    Ref<Sprite> BMCostImg;
    Ref<Label> BMProductNameTxt;
    Ref<Label> BMPriceTxt;
    Ref<Node> BMMiliegeObj;
    Ref<Label> BMMileageCount;
    Ref<Label> BMBuyCountTxt;
    Ref<Button> BuyPoroductBtn;
    Ref<Node> LockImg;
    Ref<Label> UnLockRequirementTxt;

    /// The card's product row; the table keeps it for the process.
    Tables::BM* BmTables = nullptr;

protected:
    /// Shows the lock overlay while the product's unlock rule does not hold.
    void IsCheckSlotOpen();
    void SetCountText(const Tables::BM& row);
    void SetPrice(const Tables::BM& row);
    /// What the player already owns: the button is disabled and the price says so.
    void ShowOwned();
    /// Disables the buy button and writes `text` in place of the price.
    void ShowUnavailable(const std::string& text);

private:
    std::optional<Vec3> _bmImgScale0;
};

}  // namespace vorlane
