#pragma once

// What the HUD is made of.

#include "game/foundation/tables/Table.h"

namespace vorlane::Tables {

/// An entry of the HUD or of its menu, keyed "<Place>/<Node>", in the order in which it stands in its row.
struct HudEntry : NamedTable<HudEntry> {
    std::string key;
    std::string Place;    ///< "dock", "shortcuts" or "menu".
    std::string Node;     ///< The name of its widget.
    std::string Spot;     ///< Where the guide's arrow points at it, by name; empty for nowhere.
    std::string Sprite;   ///< Its icon.
    std::string Text;     ///< The key of its caption.
    std::string Window;   ///< The class of the window that it opens; empty where its feature gives its tap.
    std::string Lock;     ///< The content that must be open for it to open its window; empty for none.
    bool Hidden = false;  ///< Built hidden: its feature shows it once it applies.

    VORLANE_JSON_FIELDS(key, Place, Node, Spot, Sprite, Text, Window, Lock, Hidden);
};

}  // namespace vorlane::Tables
