#pragma once

#include <span>

#include "widgets/theme/Theme.h"

/// The pieces that the title and loading scenes share.
namespace vorlane::TitleParts {

/// The resources of the pictures that the title takes in turn.
std::span<const char* const> Pictures();

/// The title's picture over the whole screen, shaded towards the bottom for the buttons and the small print.
/// @param takesNext moves on to the next picture, as each title does; otherwise the last one is shown again.
void Backdrop(Under parent, bool takesNext);

/// The game's name. Its node is "TitleImg".
Piece<Widget> Logo(Under parent);
/// Where the logo's centre belongs on the present screen, when nothing lies above it.
Vec2 LogoPosition();

/// A ring of lights that turns while it is shown.
Piece<Widget> Spinner(Under parent, Pair2 position);

}  // namespace vorlane::TitleParts
