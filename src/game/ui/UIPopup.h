#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/foundation/records/ScreenEnums.h"

namespace vorlane {

namespace Tables {
struct CostumeItem;
struct Hallows;
struct Item;
struct Jewel;
struct Material;
struct Monster;
struct Party;
struct Piece;
struct Skill;
struct Stage;
struct Ticket;
struct UseItem;
}  // namespace Tables

/// Base of every screen of the battle scene but the HUD; docs/screens.md shows how to add one.
///
/// A popup lasts as long as its scene. Its own node stays active, so its frame hooks and routines run while it is
/// closed too; showing and hiding it switches the node's direct children. Frame work that matters only while it is
/// open goes in OnOpenFrame and OnOpenLateFrame, which the frames leave out while it is closed. A heavy one whose code
/// reaches its widgets only while it is open may make them when it is first opened instead (`BuildsWhenOpened`).
class UIPopup : public Component {
public:
    /// Makes a closed popup: a panel that carries a T, with its layout built (unless it is built when first opened) and
    /// its children hidden. It becomes `T::Instance` unless there is one, and its OnCreate runs last.
    template <class T>
    static Ref<T> Create(Ref<Node> parent, POPUP_TYPE type = POPUP_TYPE::None) {
        const Ref<T> popup = CreateNode(parent)->template Add<T>();
        if constexpr (requires { T::Instance = popup; }) {
            if (!T::Instance) T::Instance = popup;
        }
        static_cast<UIPopup&>(*popup).Assemble(type);
        return popup;
    }

    // ---- What a popup overrides ----

    /// Shows and hides the popup. Only the manager calls these two; the base does nothing.
    virtual void PopupOpen() {}
    virtual void PopupClose() {}

    /// A cell inside the popup was clicked. `transformName` is the key of what it shows, as decimal text.
    virtual void ItemClickAct(const Tables::Item* /*row*/, const std::string& /*transformName*/) {}
    virtual void ItemClickAct(const Tables::Material* /*row*/, const std::string& /*transformName*/) {}
    virtual void ItemClickAct(const Tables::Jewel* /*row*/, const std::string& /*transformName*/) {}
    virtual void ItemClickAct(const Tables::UseItem* /*row*/, const std::string& /*transformName*/) {}
    virtual void ItemClickAct(const Tables::Piece* /*row*/, const std::string& /*transformName*/) {}
    virtual void ItemClickAct(const Tables::Skill* /*row*/, const std::string& /*transformName*/) {}
    virtual void ItemClickAct(const Tables::Party* /*row*/, const std::string& /*transformName*/) {}
    virtual void ItemClickAct(const Tables::Monster* /*row*/, const std::string& /*transformName*/) {}
    virtual void ItemClickAct(const Tables::Stage* /*row*/, const std::string& /*transformName*/) {}
    virtual void ItemClickAct(const Tables::Hallows* /*row*/, const std::string& /*transformName*/) {}
    virtual void ItemClickAct(const Tables::Ticket* /*row*/, const std::string& /*transformName*/) {}
    virtual void ItemClickAct(const Tables::CostumeItem* /*row*/, const std::string& /*transformName*/) {}

    /// Each frame while the popup is open, called by the manager in its own OnFrame and OnLateFrame for the popups in
    /// its list, the top one last: where a popup's frame work matters only while it is open, these spare the frames
    /// the popup while it is closed, which is most of the time. Work that must go on while it is closed, such as a
    /// badge on the HUD, belongs in OnFrame.
    virtual void OnOpenFrame() {}
    /// The manager calls this once more just before PopupOpen, while IsOpen is still false: a layout that it fits to
    /// the screen's size is fitted by then, for PopupOpen to fill.
    virtual void OnOpenLateFrame() {}

    /// Every request to close comes here. Override it to refuse, or to close an inner panel first.
    virtual void ManagerClosePopup();
    /// The back key, while this is the top popup.
    virtual void OnTouchBack();
    /// The frame's back button asks this first: closes an inner page or panel and says so, or says there was none.
    virtual bool StepBack() { return false; }

    // ---- State ----

    /// Makes the widgets of a popup that is built when first opened, hidden, if they are not made yet. The manager
    /// calls it before it opens the popup.
    void EnsureBuilt();
    /// Whether the widgets are made: always, but for a popup built when first opened that has not been opened yet.
    bool IsBuilt() const { return built; }
    /// Whether it has widgets to show, or will have once it is built: some popups are only bases for others.
    bool HasLayout() const;

    /// Whether the popup is in the manager's list of open popups.
    bool IsOpen() const;
    /// Whether the alpha of the popup's panel is above 0.
    bool IsVisible() const;
    /// Whether an inner panel, shown and hidden by its alpha, is up and not fading out: a second press of the back
    /// key during the fade belongs to what lies under it.
    static bool IsPanelShown(Ref<Node> panel);
    void ResetAlwaysPop() { isAlwaysPop = false; }
    /// Shows or hides every direct child. So a view that starts hidden goes one level deeper, or is hidden after this.
    void SetActiveChildObj(bool isActive);

    // ---- Guide arrows, in groups 1 to 6 ----

    void DisableGuideMissionArrowObj();
    void DisableGuideMissionArrowObj(int index);
    /// Calls the operation of that group below.
    void ActiveGuideMissionArrowObj(int activeListIndex, int arrowIndex);

    // Each shows only the arrow at `index` of its group. In groups 1 to 4 a negative index skips the guide's step.
    void ActiveGuideMissionArrow(int index);
    void ActiveGuideMission2ndArrow(int index);
    void ActiveGuideMission3ndArrow(int index);
    void ActiveGuideMission4ndArrow(int index);
    void ActiveGuideMission5ndArrow(int index);
    void ActiveGuideMission6ndArrow(int index);

    bool isAlwaysPop = false;  ///< Stays open when all popups are closed.
    POPUP_TYPE m_PopUpType = POPUP_TYPE::None;
    bool isInitOpenPopup = false;  ///< Takes part in the start-up sequence.

    std::vector<Ref<Node>> GuideMissionArrowList;
    std::vector<Ref<Node>> GuideMission2ndArrowList;
    std::vector<Ref<Node>> GuideMission3ndArrowList;
    std::vector<Ref<Node>> GuideMission4ndArrowList;
    std::vector<Ref<Node>> GuideMission5ndArrowList;
    std::vector<Ref<Node>> GuideMission6ndArrowList;
    /// A seventh list for a popup's own arrows: no guide step shows it, and hiding them all leaves it alone.
    std::vector<Ref<Node>> GuideMission7ndArrowList;

protected:
    /// Builds the widgets under `node`, once, before any hook. Define it in the popup's `...Layout.cpp`.
    virtual void BuildLayout() {}
    /// Builds the widgets when the popup is first opened, not with the scene, so that a popup never opened holds none.
    /// Only for a popup whose hooks, and the calls that reach it while it is closed, leave its widgets alone: they are
    /// null until then, and OnCreate and OnStart run before the build.
    virtual bool BuildsWhenOpened() const { return false; }
    /// Runs once, just after the widgets of a popup built when first opened are made, and before it opens: it fills
    /// them with what a popup made with the scene would have shown by then.
    virtual void OnBuilt() {}

    /// Show or hide the children, and fade the whole popup in or out.
    void FadeIn();
    void FadeOut();

private:
    static Ref<Node> CreateNode(Ref<Node> parent);
    void Assemble(POPUP_TYPE type);
    void Build();

    bool built = false;
};

}  // namespace vorlane
