#pragma once

#include <memory>

#include "widgets/RecyclingCell.h"

namespace vorlane {

class Label;
struct CharInfoTitleListCellData;

/// One title in the profile's list. A tap equips it, if it is owned.
class CharTitleSlot : public RecyclingCell {
public:
    static constexpr Vec2 kCellSize{480, 64};

    static Ref<RecyclingCell> Make(Ref<Node> parent);

    int Index() const { return m_index; }
    void UpdateData(std::shared_ptr<IReuseCellData> record, int index) override;
    void OnClickTitle();

    Ref<Node> ActiveObj, CheckObj, TitleNewObj;
    Ref<Label> TitleTxt;

private:
    bool IsOwned() const;

    std::shared_ptr<CharInfoTitleListCellData> cellData;
    int m_index = 0;
};

}  // namespace vorlane
