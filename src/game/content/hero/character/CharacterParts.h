#pragma once

#include "game/content/hero/character/Companion.h"
#include "game/foundation/records/ItemEnums.h"
#include "widgets/theme/Theme.h"

/// Measures and pieces that the layouts of the character popup share.
namespace vorlane::CharacterParts {

inline constexpr Vec2 kMainSize{680, 672};
/// Of the panel beside it: the companion list, the profile chooser or the detailed stats.
inline constexpr Vec2 kSideSize{536, 672};
/// The height of the row of buttons at the main window's foot.
inline constexpr float kButtonRowY = -288;

/// A stat's name on the left and its value on the right. Gives the value's label.
Ref<Label> StatRow(Under parent, const StatLine& line, Place place, int fontSize = Theme::kCaptionFont);
/// A combat power beside its icon. Gives the number's label.
Ref<Label> PowerAmount(Under parent, Place place);
/// The faint picture of the kind of gear that an empty cell takes; none for a cell of no kind.
void GearHint(Under cell, ITEM_TYPE type);
/// A hidden window in the place beside the main one.
Piece<WindowFrame> SideWindow(Under parent, std::string name, const Wording& title, Click onClose = {});

}  // namespace vorlane::CharacterParts
