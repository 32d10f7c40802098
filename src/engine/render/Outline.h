#pragma once

#include <vector>

#include "engine/Math.h"

namespace vorlane {

class Texture;

/// The convex polygon, of at most `mostCorners` corners (four or more), that holds every point of a picture where a
/// linear filter reads a texel that is not wholly transparent: so drawing only it looks exactly as drawing the whole
/// picture does. Points run from 0 to 1 along each side, and go round clockwise, as a quad's corners do from its lower
/// left up its left side. Empty where the polygon would spare little of the picture, or where nothing of it shows.
std::vector<Vec2> SeenOutline(const Texture& picture, int mostCorners);

}  // namespace vorlane
