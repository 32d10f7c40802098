/*
 * Carries a popup from an inactive panel node to a finished layout, and shows or hides it through
 * its direct children. Create puts the component on the node from CreateNode and lets Assemble
 * finish it; EnsureBuilt makes up for a build that was put off. Whether a popup is open is not
 * stored here but read from the UiManager's PopupList. The guide arrows run through one table of
 * six groups, which the calls by group number share.
 */
#include "game/ui/UIPopup.h"

#include <algorithm>
#include <array>

#include "game/content/missions/GuideArrowFx.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UIFullPopupHelp.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Panel.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

constexpr float kFadeSeconds = 0.1f;

using ArrowList = std::vector<Ref<Node>>;

// Pointers to members tie a group's list to its show method without naming a popup, so one
// constant table serves them all.
struct ArrowGroup {
    ArrowList UIPopup::* arrows;
    void (UIPopup::*show)(int);
};

constexpr std::array<ArrowGroup, 6> kArrowGroups = {{
    {&UIPopup::GuideMissionArrowList, &UIPopup::ActiveGuideMissionArrow},
    {&UIPopup::GuideMission2ndArrowList, &UIPopup::ActiveGuideMission2ndArrow},
    {&UIPopup::GuideMission3ndArrowList, &UIPopup::ActiveGuideMission3ndArrow},
    {&UIPopup::GuideMission4ndArrowList, &UIPopup::ActiveGuideMission4ndArrow},
    {&UIPopup::GuideMission5ndArrowList, &UIPopup::ActiveGuideMission5ndArrow},
    {&UIPopup::GuideMission6ndArrowList, &UIPopup::ActiveGuideMission6ndArrow},
}};

/// Groups count from 1. Null for any other number.
const ArrowGroup* FindGroup(int number) {
    // Number 1 gives entry 0 and 6 gives entry 5, while 0 and 7 give null, on which the callers do
    // nothing.
    return number >= 1 && number <= std::ssize(kArrowGroups) ? &kArrowGroups.at(number - 1) : nullptr;
}

/// An index outside the list hides them all.
void ShowOnly(const ArrowList& arrows, int index) {
    for (int i = 0; i < std::ssize(arrows); ++i) {
        SetShown(arrows[i], i == index);
        if (i == index && arrows[i]) GuideArrowFx::Emphasize(arrows[i]);
    }
}

void ShowOrSkipStep(const ArrowList& arrows, int index) {
    if (index >= 0) {
        ShowOnly(arrows, index);
    } else if (UIGuideMisstion::Instance) {
        // Moves the shared guide step on by one with each call and leaves the arrows as they are.
        ++UIGuideMisstion::Instance->GuideMissionArrowPosStep;
    }
}

}  // namespace

Ref<Node> UIPopup::CreateNode(Ref<Node> parent) {
    // Inactive until the popup is whole, so that no hook meets half a layout.
    const Ref<Node> created = parent->AddChild("Popup");
    created->SetActive(false);
    created->Add<Panel>();
    return created;
}

// Name and type are set before Build, so that BuildLayout can already read them.
void UIPopup::Assemble(POPUP_TYPE type) {
    node->SetName(ClassName());
    m_PopUpType = type;
    if (!BuildsWhenOpened()) Build();
    node->SetActive(true);
}

void UIPopup::Build() {
    // Set first, so that an EnsureBuilt reached from within BuildLayout returns and does not build
    // again.
    built = true;
    BuildLayout();
    SetActiveChildObj(false);
}

bool UIPopup::HasLayout() const {
    // A popup not built yet counts as having a layout; afterwards it depends on whether
    // BuildLayout left a child.
    return !built || node->ChildCount() > 0;
}

void UIPopup::EnsureBuilt() {
    // The node stays active: its routines would end if it were switched off. What is made now wakes at once.
    if (built) return;
    Build();
    OnBuilt();
}

void UIPopup::ManagerClosePopup() {
    if (UiManager::Instance) UiManager::Instance->ClosePopup(this);
    DisableGuideMissionArrowObj();
}

void UIPopup::OnTouchBack() {
    const Ref<UiManager> manager = UiManager::Instance;
    if (Utility::nowScene != SCENE::INGAME || !manager) return;

    // The branches run from the frontmost thing to the rearmost and the first match takes the key,
    // so one press closes one thing.
    const Ref<UIPopup> top = manager->TopPopup();
    if (top && top == UIFullPopupHelp::Instance) {
        top->ManagerClosePopup();
    } else if (UISystem::Instance->InformationPopupObj->ActiveSelf()) {
        UISystem::Instance->OnClickInfomationBtn();
    } else if (manager->PopupType == FULL_POPUP_TYPE::NONE || (top == this && UiManager::IsOverlay(top))) {
        // A message or result over a full-screen popup goes first; closing the one under it would leave it stranded.
        ManagerClosePopup();
    } else if (const Ref<Button> back = UIFullPopup::Instance->BackBtn) {
        // As the frame's back button does: a page closes its own panel first, or a selected slot lets go.
        back->onClick.Invoke(back->node);
    } else {
        UIFullPopup::Instance->ClosePopup();
    }
}

bool UIPopup::IsOpen() const {
    return UiManager::Instance &&
           std::ranges::any_of(UiManager::Instance->PopupList, [this](const auto& open) { return open == this; });
}

bool UIPopup::IsVisible() const {
    const Ref<UiElement> panel = UiElement::Of(node);
    return panel && panel->Alpha() > 0;
}

bool UIPopup::IsPanelShown(Ref<Node> panel) {
    if (!panel || !panel->ActiveInHierarchy() || FinalAlphaOf(panel) <= UiElement::kInvisibleAlpha) return false;
    const Ref<TweenAlpha> fade = panel->Get<TweenAlpha>();
    // A panel fading towards 0 counts as gone, even while its alpha is still at, say, 0.6.
    return !(fade && fade->IsPlaying() && fade->to <= 0);
}

void UIPopup::SetActiveChildObj(bool isActive) {
    for (const Ref<Node>& child : node->Children()) SetShown(child, isActive);
}

void UIPopup::FadeIn() {
    SetActiveChildObj(true);
    TweenAlpha::Begin(node, kFadeSeconds, 1);
}

void UIPopup::FadeOut() {
    // The children go at once, so the fade only lowers the panel's own alpha, and IsVisible stays
    // true until that reaches 0.
    SetActiveChildObj(false);
    TweenAlpha::Begin(node, kFadeSeconds, 0);
}

void UIPopup::DisableGuideMissionArrowObj() {
    // Goes straight to ShowOnly, since passing -1 to the show methods of groups 1 to 4 would move
    // the guide on.
    for (const ArrowGroup& group : kArrowGroups) ShowOnly(this->*group.arrows, -1);
}

void UIPopup::DisableGuideMissionArrowObj(int index) {
    if (const ArrowGroup* group = FindGroup(index)) ShowOnly(this->*group->arrows, -1);
}

void UIPopup::ActiveGuideMissionArrowObj(int activeListIndex, int arrowIndex) {
    if (const ArrowGroup* group = FindGroup(activeListIndex)) (this->*group->show)(arrowIndex);
}

void UIPopup::ActiveGuideMissionArrow(int index) {
    ShowOrSkipStep(GuideMissionArrowList, index);
}

void UIPopup::ActiveGuideMission2ndArrow(int index) {
    if (index <= std::ssize(GuideMission2ndArrowList)) ShowOrSkipStep(GuideMission2ndArrowList, index);
}

void UIPopup::ActiveGuideMission3ndArrow(int index) {
    ShowOrSkipStep(GuideMission3ndArrowList, index);
}

void UIPopup::ActiveGuideMission4ndArrow(int index) {
    ShowOrSkipStep(GuideMission4ndArrowList, index);
}

void UIPopup::ActiveGuideMission5ndArrow(int index) {
    // A negative index is ignored here: the arrows and the guide's step both stay as they are.
    if (index >= 0) ShowOnly(GuideMission5ndArrowList, index);
}

void UIPopup::ActiveGuideMission6ndArrow(int index) {
    // A negative index hides the whole group and leaves the guide's step alone.
    ShowOnly(GuideMission6ndArrowList, index);
}

}  // namespace vorlane
