#pragma once

#include <cstdint>

#include "widgets/Click.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class ItemSlot;
class Sprite;

namespace Tables {
struct Item;
struct Monster;
}  // namespace Tables

/// How the maps and lobbies word a monster's element.
class ElementText {
public:
    static std::string Icon(int property);
    static std::string Name(int property);
    /// The name in the element's colour; empty for an unknown one.
    static std::string Coloured(int property);
};

/// A monster's picture in a frame.
struct MonsterPortrait {
    static MonsterPortrait Create(Under parent, Pair2 position, float size);
    void Show(const Tables::Monster& monster, bool asCompanion = false) const;

    Ref<Sprite> frame;
    Ref<Sprite> picture;
};

/// Describes a reward or a drop, on the world maps and in the dungeon lobby.
class ThingInfoBox : public Component {
public:
    static constexpr Vec2 kSize{400, 288};

    static Piece<ThingInfoBox> Create(Under parent, Pair2 position, Click onClose);
    /// What a piece of equipment comes with: one line for each of its extras, and its base value.
    static std::string EquipmentLines(const Tables::Item& item);

    /// Describes what the cell holds. Tells whether that is a currency, equipment, a jewel, a material or a box.
    bool Show(const ItemSlot& cell);

    int ItemKey = 0;

private:
    void Fill(int key, const std::string& nameKey, const std::string& description, const std::string& typeKey,
              int grade);

    Ref<ItemSlot> slot;
    Ref<Label> nameTxt;
    Ref<Label> typeTxt;
    Ref<Label> gradeTxt;
    Ref<Label> descTxt;
};

/// Describes a monster there.
class MonsterInfoBox : public Component {
public:
    static constexpr Vec2 kSize{400, 168};

    static Piece<MonsterInfoBox> Create(Under parent, Pair2 position, Click onClose);

    void ShowWithLevel(const Tables::Monster& monster, std::int64_t level);
    /// With its attack at that level. @param asCompanion frames the picture as a companion's.
    void ShowWithAttack(const Tables::Monster& monster, std::int64_t level, bool asCompanion = false);

    int MonsterKey = 0;

private:
    void ShowPicture(const Tables::Monster& monster, bool asCompanion);

    MonsterPortrait portrait;
    Ref<Sprite> elementImg;
    Ref<Label> nameTxt;
    Ref<Label> elementTxt;
    Ref<Label> valueTxt;
};

/// A label on a dark strip, on which every colour of the grades and elements reads, the darkest too.
Ref<Label> StripLabel(Under parent, std::string name, Place place);

}  // namespace vorlane
