#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

struct TicketData;

/// One row of the all-goods popup.
class AllGoodsInfoSlot : public Component {
public:
    void UpdateGoodsCount(GOODS_TYPE goodsType, std::uint64_t count);
    void UpdateTicketCount(const TicketData& ticketData);
};

}  // namespace vorlane
