#pragma once

#include "engine/Component.h"

namespace vorlane {

class Button;
class Label;
class Sprite;

/// The infinite tower's card in the dungeon lobby: entries left, the best floor and today's rise. It is hidden while
/// the tower is closed, and a tap opens the entry dialog.
class TowerDungeonSlot : public Component {
public:
    static constexpr const char* kSprite = "dun_lobby_tower";

    void Refresh();
    void OnClickSlot();

    Ref<Node> Noti;
    Ref<Button> Enter;
    Ref<Sprite> Ticket;
    Ref<Label> Title;
    Ref<Label> CurrentTicket;
    Ref<Label> BestTxt;
    Ref<Node> ItemGrid;
    Ref<Node> LockBtn;

private:
    void OnCreate() override;
    void BuildLayout();  // TowerDungeonSlotLayout.cpp
};

}  // namespace vorlane
