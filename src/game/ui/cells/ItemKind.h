#pragma once

namespace vorlane {

/// The table in which an item key is found. All of them share one key space.
enum class ItemKind {
    None,
    Goods,
    Jewel,
    Material,
    Ticket,
    Equipment,
    Companion,
    Piece,
    UseItem,
    Relic,
    Costume,
    Skill,
    Profile,
};

constexpr ItemKind KindOfKey(int key) {
    if (key < 1) return ItemKind::None;
    if (key < 100) return ItemKind::Goods;
    if (key < 1'000) return ItemKind::Jewel;
    if (key < 3'000) return ItemKind::Material;
    if (key < 10'000) return ItemKind::Ticket;
    if (key < 100'000) return ItemKind::Equipment;
    if (key <= 400'000) return ItemKind::Companion;
    if (key < 600'000) return ItemKind::Piece;
    if (key < 700'000) return ItemKind::UseItem;
    if (key < 800'000) return ItemKind::Relic;
    if (key < 1'000'000) return ItemKind::Costume;
    if (key <= 2'000'000) return ItemKind::Skill;
    return ItemKind::Profile;
}

}  // namespace vorlane
