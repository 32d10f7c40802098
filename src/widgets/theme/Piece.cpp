/*
 * Does the node work behind the Piece modifiers Pin, Tint and Cover.
 */
#include "widgets/theme/Piece.h"

#include "widgets/ScreenFit.h"
#include "widgets/TouchArea.h"
#include "widgets/UiScreen.h"

namespace vorlane {

void detail::PinToScreen(Ref<Node> target, Pivot side) {
    const Rect design = ConvertBox(Rect::FromCenter(Vec2::Zero, UiScreen::kDesignSize), nullptr, target->Parent());
    // A piece at (600, 320) pinned to the top right, under an unscaled, centred parent, stores
    // (-40, -40) from the corner (640, 360).
    target->Add<ScreenAnchor>(side, target->LocalPosition().XY() - PointOf(design, side))->Apply();
}

void detail::SetPieceColor(Ref<Node> target, Color color) {
    const Ref<Widget> widget = target->Get<Widget>();
    widget->SetColor(color.WithAlpha(widget->Alpha()));
    widget->SetOpacity(color.a);
}

void detail::MakeCover(Ref<Node> target) {
    TouchArea::Of(target);
}

}  // namespace vorlane
