#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Sprite;

/// A titled list of lines in the item popup, as high as its texts need. Its node is its top edge.
class ItemPopupSection : public Component {
public:
    static constexpr float GAP = 5;

    /// @param title may be empty.
    static Ref<ItemPopupSection> Create(Under page, std::string name, const Wording& title);
    /// Puts the page's sections that have lines under each other, from `top` down, and hides the others.
    static void Stack(Ref<Node> page, float top);

    bool IsEmpty() const { return used == 0; }
    void Clear() { used = 0; }
    /// @param icon a sprite to show before the text.
    Ref<Label> AddLine(std::string_view text, std::string_view icon = {});
    void AddLocked(std::string_view text);

private:
    struct Line {
        Ref<Label> label;
        Ref<Sprite> icon;
    };

    /// Returns the section's height.
    float Arrange();

    float titleHeight = 0;
    std::vector<Line> lines;  ///< Kept for reuse: only the first `used` show.
    std::size_t used = 0;
};

}  // namespace vorlane
