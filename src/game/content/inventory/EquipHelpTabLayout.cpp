#include "game/content/inventory/EquipHelpTab.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

void EquipHelpTab::BuildLayout() {
    page = Theme::Overlay(this, PANEL, CLICK(OnClickClose));
    const auto frame = Theme::Frame(page, "Frame", {0, 0, 1120, 640});
    TouchArea::Of(frame)->onClick.Set(CLICK(OnClickClose));
    _l1 = Theme::Paragraph(frame, "Text", "", {-272, 0, 512, 584});
    _l2 = Theme::Paragraph(frame, "Text2", "", {272, 0, 512, 584});
    for (const Ref<Label>& column : {_l1, _l2}) TouchArea::Of(column->node)->onClick.Set(CLICK(OnClickColumn));

    _sub = Theme::Overlay(page, SUB, CLICK(OnClickCloseSub));
    const auto sheet = Theme::Frame(_sub, "Frame", {0, 0, 680, 520});
    TouchArea::Of(sheet)->onClick.Set(CLICK(OnClickCloseSub));
    _subLabel = Theme::Paragraph(sheet, "Text", "", {0, 0, 624, 464});
}

}  // namespace vorlane
