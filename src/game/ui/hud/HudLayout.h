#pragma once

#include <string>
#include <string_view>

#include "game/foundation/records/GuideEnums.h"
#include "game/ui/UiManager.h"
#include "game/ui/layout/Lanes.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace Tables {
struct HudEntry;
}

/// Builds the HUD's widgets and hands them to the UiManager. docs/hud.md has a map of the screen.
/// Each block's node sits on a side or corner of the screen, and its pieces are placed from there.
class HudLayout {
public:
    static void Build(Ref<UiManager> manager) { HudLayout(manager).BuildAll(); }

    /// Closes the gaps of the menu's hidden entries, and gives its frame the columns and the rows that the rest need.
    static void FitMenu(Ref<Node> menu);
    /// The menu's columns on a screen of that size: five, or as many more as its entries take to stay within it.
    static int MenuColumns(int entries, Vec2 screen);
    /// The jump of a counter that has just changed.
    static void Pop(Ref<Node> counter);
    /// Keeps the entry's red dot out of sight while the lock laid over the entry shows.
    static void KeepDotUnderLock(Ref<Node> entry, Ref<Node> dot);
    /// A skill slot's label is a countdown across its icon, or a quiet caption under an empty slot's plus sign.
    static void PlaceSkillLabel(Label& label, bool hasSkill);
    /// The queue place of a waiting skill, small at the slot's foot so that its icon shows.
    static void PlaceQueueLabel(Label& label);

private:
    using HudSpot = GUIDE_MISSION_ARROWPOS_INGAME;
    using MenuSpot = GUIDE_MISSION_ARROWPOS_MAINMANUGRID;

    // The sorting orders, within the HUD's layer, of what covers its blocks.
    static constexpr int kMenuOrder = 10;
    static constexpr int kCoverOrder = 20;

    explicit HudLayout(Ref<UiManager> manager) : hud(manager) {}

    // ---- The blocks along the top, and what they share (HudLayout.cpp) ----

    void BuildAll();
    /// A block anchored at that side of the screen.
    Ref<Node> Block(std::string name, Pivot side) const;
    /// A block in its lane: anchored at the lane's edge, where the lane lies in the orientation shown.
    Ref<Node> Block(std::string name, Lane lane) const;
    /// A round button with a caption across its foot.
    static Piece<Button> RoundButton(Under parent, std::string name, std::string_view sprite, const Wording& caption,
                                     Pair2 position, float size, Click onClick = {});
    /// A tap that opens the window as an entry does, lock included.
    Click Opens(Ref<UIPopup> popup) const { return CLICK_ON(hud, OpenEntry, popup); }
    /// Gives the UiManager the badge of an entry that it keeps by name; `dot` may be empty.
    void BindBadge(const Tables::HudEntry& row, Ref<Node> dot) const;
    /// Lets the guide's arrow point at `target`.
    void MarkSpot(HudSpot spot, Under target) const;
    void MarkSpot(MenuSpot spot, Under target) const;

    void BuildProfile(Ref<Node> block);
    void BuildCompanions(Ref<Node> block);
    void BuildAdBuffs(Ref<Node> block);
    /// The icons of the running timed offers, in a column under the ad buffs.
    void BuildTimedOffers(Ref<Node> block);
    void BuildCurrencies(Ref<Node> block);
    void BuildShortcuts(Ref<Node> block);
    /// The rolling notice goes under the shortcuts, with what else hangs there.
    void BuildNotice(Ref<Node> block);
    void BuildTools();

    // ---- The menu (HudMenuLayout.cpp) ----

    void BuildMenu(Ref<Node> block);
    void AddMenuEntry(Ref<Node> grid, const Tables::HudEntry& row);
    /// The taps of the entries that are the UiManager's own.
    void BindMenuTap(const Tables::HudEntry& row, Piece<Button> entry);
    void BuildTestButtons();

    // ---- The blocks along the bottom (HudBottomLayout.cpp) ----

    void BuildExperience();
    void BuildDock();
    void BuildFever();
    void BuildSkills(Ref<Node> block);
    void BuildBattleButtons(Ref<Node> block);
    void BuildBuffs(Ref<Node> block);
    void BuildFeed(Ref<Node> block);

    // ---- The stage and the other modes (HudModesLayout.cpp) ----

    void BuildStage(Ref<Node> block);
    void BuildDungeonDisplays(Ref<Node> block);
    void BuildBossDisplays(Ref<Node> block);
    void BuildArena();
    void BuildArenaBanner();

    // ---- What comes and goes over the field (HudOverlaysLayout.cpp) ----

    void BuildAnnouncements();
    void BuildCovers();
    void BuildTopLayer();

    Ref<UiManager> hud;
    Ref<Node> underShortcuts;  ///< What hangs under the shortcuts and goes down with their lines.
};

}  // namespace vorlane
