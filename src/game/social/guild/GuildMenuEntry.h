#pragma once

#include "engine/Component.h"
#include "game/ui/WindowEntry.h"

namespace vorlane {

/// The guild's button in the main menu's grid: shown while guilds are open, with the badge of the day's to-dos.
class GuildMenuEntry : public Component, public WindowEntry {
public:
    Ref<Node> EntryButton() const override { return node; }
    Ref<UIPopup> EntryWindow() const override;

    /// Makes the button of the menu's entry a guild entry; its item is hidden unless guilds are open.
    static Ref<GuildMenuEntry> Make(Ref<Node> button);
    /// Shows or hides the entry, and lays the grid out again when that changes.
    static void SetVisible(bool on);
    /// The entry's badge, or null.
    static Ref<Node> NotiObj();
    static void SetBadge(bool on);
    static bool Visible();

    void OnClick();

    void OnDestroy() override;

private:
    /// The grid's child that holds the button.
    Ref<Node> Item();

    static inline Ref<GuildMenuEntry> _inst;
    Ref<Node> _item;
    Ref<Node> _noti;
};

}  // namespace vorlane
