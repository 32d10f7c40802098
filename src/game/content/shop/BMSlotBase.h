#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vorlane {

class Label;

namespace Tables {
struct BM;
}

/// The base of the shop's product cards.
class BMSlotBase : public Component {
public:
    /// The card's product row; the table keeps it for the process.
    Tables::BM* BmTables = nullptr;
    Ref<Label> BMBuyCountTxt;
    Ref<Label> BMPriceTxt;
};

}  // namespace vorlane
