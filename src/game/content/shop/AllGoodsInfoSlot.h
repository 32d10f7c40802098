#pragma once

#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "game/foundation/records/Enums.h"
#include "game/foundation/records/ItemRecords.h"

namespace vorlane {

class Label;
class Sprite;

namespace Tables {
struct Goods;
struct Ticket;
}  // namespace Tables

/// One row of the all-goods popup: a currency or a ticket, with its icon, name, description and count.
class AllGoodsInfoSlot : public Component {
public:
    Ref<Sprite> GoodsIcon;
    Ref<Label> GoodsName;
    Ref<Label> GoodsDec;
    Ref<Label> GoodsCountTxt;

    /// The count last shown on a currency row.
    std::uint64_t GoodsCount = 0;
    /// The currency of the row; NONE on a ticket row.
    GOODS_TYPE SlotGoodsType = GOODS_TYPE::NONE;
    /// The player's record of the ticket the row shows, as it was when the row was filled.
    std::optional<::vorlane::TicketData> TicketData;
    /// The ticket key of a ticket row, 0 on a currency row.
    int ticketKey = 0;

    void SetGoodsInfo(const Tables::Goods& row);
    void SetTicketInfo(const Tables::Ticket& row);
    /// Rewrites the count of this currency's row, showing a debt where there is one.
    void UpdateGoodsCount(GOODS_TYPE goodsType, std::uint64_t count);
    /// Rewrites the count of this ticket's row, showing a debt where there is one.
    void UpdateTicketCount(const ::vorlane::TicketData& ticketData);
    /// A plain count, without the debt.
    void UpdataCount(std::uint64_t count);

    /// The count text of a currency: the debt in red while none is held and some is owed.
    static std::string GoodsCountText(GOODS_TYPE goodsType, std::uint64_t count);
};

}  // namespace vorlane
