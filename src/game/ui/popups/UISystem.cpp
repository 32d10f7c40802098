#include "game/ui/popups/UISystem.h"

#include <algorithm>
#include <optional>

#include "base/Clock.h"
#include "base/Strings.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/PipBridge.h"
#include "game/content/inventory/ItemSourceUi.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemKind.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "game/ui/popups/ToastPlace.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "platform/Preferences.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr float kFadeSeconds = 0.1f;
constexpr float kToastFadeSeconds = 1;
/// A greeting that gives way to a window goes as quickly as a window fades in.
constexpr float kGreetingGoesSeconds = 0.15f;
constexpr const char* kDontSeeNoticeKey = "DontSeeNotice";
/// Suppressed notices come back at this hour.
constexpr int kNoticeHour = 9;
/// The costumes above this key have no sources to list.
constexpr int kLastSourcedCostume = 899'999;

using SourceKeys = std::vector<std::string>;

template <class Row>
std::optional<SourceKeys> WithoutFallback(const Row* row) {
    return row ? std::optional(SourceKeys()) : std::nullopt;
}

/// The text keys to list when the index of sources knows none; nothing for an item that lists no sources at all.
std::optional<SourceKeys> FallbackSources(int key) {
    switch (KindOfKey(key)) {
        case ItemKind::Goods: return WithoutFallback(Tables::Goods::Get(key));
        case ItemKind::UseItem: return WithoutFallback(Tables::UseItem::Get(key));
        case ItemKind::Costume:
            return key <= kLastSourcedCostume ? WithoutFallback(Tables::CostumeItem::Get(key)) : std::nullopt;
        case ItemKind::Jewel:
            if (const auto* row = Tables::Jewel::Get(key)) return row->GetLocation;
            return std::nullopt;
        case ItemKind::Material:
        case ItemKind::Ticket:
            if (const auto* row = Tables::Material::Get(key)) return row->GetLocation;
            return WithoutFallback(Tables::Ticket::Get(key));
        case ItemKind::Equipment:
            if (const auto* row = Tables::Item::Get(key); ItemProtect::IsWing(row)) return row->GetLocation;
            return WithoutFallback(Tables::Item::Get(key));
        default: return std::nullopt;
    }
}

/// The corner of a cell from which a box opens towards the middle of the screen.
Pivot CornerTowardsMiddle(Vec2 pointer) {
    const Vec2 middle(static_cast<float>(Screen::Width() / 2), static_cast<float>(Screen::Height() / 2));
    if (pointer.x < middle.x && pointer.y > middle.y) return Pivot::BottomRight;
    if (pointer.x < middle.x && pointer.y < middle.y) return Pivot::TopRight;
    if (pointer.x > middle.x && pointer.y > middle.y) return Pivot::BottomLeft;
    return Pivot::TopLeft;
}

Vec2 KeptOnScreen(Vec2 center, Vec2 size) {
    constexpr float kMargin = 8;
    const Vec2 reach = (UiScreen::Size() - size) / 2 - Vec2::One * kMargin;
    return {Math::Clamp(center.x, -reach.x, reach.x), Math::Clamp(center.y, -reach.y, reach.y)};
}

}  // namespace

void UISystem::OnCreate() {
    // The item box is hidden by its alpha alone.
    SetActiveChildObj(true);
    // A toast or an item box on the screen while it turns would otherwise be cut off by the new screen.
    UIOrientationAdapter::OnOrientationChanged().Add(Ref(this), [this] {
        FitToast();
        ItemInfoDescObj->SetPosition(KeptOnScreen(ItemInfoDescObj->Position().XY(), ItemInfoDescImg->Size()));
    });
}

void UISystem::PopupOpen() {
    TweenAlpha::Begin(node, kFadeSeconds, 1);
}

void UISystem::PopupClose() {
    TweenAlpha::Begin(node, kFadeSeconds, 0);
}

// ---- Strips and covers ----

void UISystem::Toast(std::string_view textKey) {
    if (Instance) Instance->SetMsg(UiManager::GetText(textKey));
}

void UISystem::SetMsg(std::string_view msg, float holdSec) {
    if (SystemNoticeObj) SystemNoticeObj->SetActive(false);
    SysmsgBGObj->SetActive(true);
    MsgTxt->SetText(msg);
    FitToast();
    SysmsgBGObj->Get<ToastPlace>()->Raise();
    TweenAlpha::Begin(SysmsgBGObj, 0, 1);
    TweenAlpha::Begin(SysmsgBGObj, kToastFadeSeconds, 0, holdSec);
}

void UISystem::OpenTutorial(std::string_view tutorial) {
    TutorialTxt->SetText(tutorial);
    TutorialObj->SetActive(true);
}

void UISystem::CloseTutorial() {
    TutorialObj->SetActive(false);
}

void UISystem::SetLoading(bool isActive, bool showNetworkMsg, std::string_view loadingMsgKey) {
    PipBridge::SetBlocked("loading", isActive);
    if (!isActive || !loadingMsgKey.empty()) SetProcessingOverlay(isActive, loadingMsgKey);
    TweenAlpha::Begin(LoadingObj, 0, isActive ? 1 : 0);
    LoadingObj->SetActive(isActive);
    // A toast on the screen answered what the player did there; it must not stay over the cover into the next one.
    if (isActive) TweenAlpha::Begin(SysmsgBGObj, 0, 0);
    if (isActive && showNetworkMsg) SetMsg(Utility::GetText("Error_Network_Delayed"));
}

void UISystem::SetProcessingOverlay(bool on, std::string_view msgKey) {
    if (on) procLabel->SetText(Utility::GetText(msgKey));
    procOverlay->SetActive(on);
}

void UISystem::ShowProcessing(float maxSec) {
    SetLoading(true, false, "UI_PROCESSING");
    Restart(_procWatch, LiftCoverAfter(maxSec));
}

Routine UISystem::LiftCoverAfter(float seconds) {
    co_await RealSeconds(seconds);
    SetLoading(false);
}

void UISystem::HideProcessing() {
    _procWatch.Stop();
    SetLoading(false);
}

// ---- Dialogs ----

void UISystem::OpenChoicePopup(std::string_view category, std::string_view desc, Action leftAction, Action rightAction,
                               std::string_view left, std::string_view right) {
    SysmsgBGObj->SetActive(false);
    UIChoicePopup::Instance->SetText(category, desc, left, right);
    UIChoicePopup::Instance->SetAction(std::move(leftAction), std::move(rightAction));
    UiManager::Instance->OpenPopup(UIChoicePopup::Instance);
}

void UISystem::OpenInformationPopup(std::string_view title, std::string_view desc, std::string_view category,
                                    Action action) {
    if (UiManager::Instance->IsSleepMode) UiManager::Instance->OnClickSleepModeOff();
    SysmsgBGObj->SetActive(false);
    InformationPopupObj->SetActive(true);

    InformationPopupTitleTxt->SetText(UiManager::GetText(title));
    InformationPopupCategoryTxt->SetText(UiManager::GetText(category));
    InformationPopupDescTxt->SetText(UiManager::GetTextOrLiteral(desc));
    InformationPopupButtonAction = action ? std::move(action) : Bind(&UISystem::CloseInformationPopup);
}

void UISystem::OnClickInfomationBtn() {
    // A copy: the action may open the box anew.
    if (const Action action = InformationPopupButtonAction) action();
}

void UISystem::CloseInformationPopup() {
    InformationPopupObj->SetActive(false);
}

void UISystem::OnClickQuit() {
    Utility::QuitApplication();
}

// ---- The item box ----

void UISystem::SetItemDesc(int key, std::string_view name, int itemGrade, std::string_view itemDesc,
                           Ref<Widget> slotTrans) {
    SysmsgBGObj->SetActive(false);
    ItemSlot->SetReward(key);

    const std::string grade = UiManager::GetText(Format("UI_GRADE_TITLE_{0}", itemGrade));
    ItemName->SetText(UiManager::GetText(name));
    // Empty for the currencies, which have no grade.
    ItemGrade->SetText(UiManager::GetGradeColor(itemGrade, grade));
    ItemDesc->SetText(itemDesc == "0" ? std::string() : UiManager::GetTextOrLiteral(itemDesc));
    AppendItemSources(key);
    PlaceItemBox(slotTrans);
}

void UISystem::ShowItemDesc(int key, std::string_view name, int itemGrade, std::string_view itemDesc,
                            Ref<Widget> slotTrans) {
    SetItemDesc(key, name, itemGrade, itemDesc, slotTrans);
    PopupOpen();
    TweenAlpha::Begin(ItemInfoDescObj, kFadeSeconds, 1);
}

void UISystem::AppendItemSources(int key) {
    const auto beforeGo = Bind([this] {
        OnClickCloseItemSlotInfo();
        PopupClose();
    });
    const std::optional<SourceKeys> fallback = FallbackSources(key);
    const std::string description = ItemDesc->Text();
    const int lines =
        fallback ? ItemSourceUi::AppendTo(ItemDesc, description, key, *fallback, SOURCE_MAX_LINES, beforeGo) : 0;
    SizeItemBox(lines > 0);
}

void UISystem::PlaceItemBox(Ref<Widget> slotTrans) {
    if (!slotTrans) return;
    const Pivot corner = CornerTowardsMiddle(Input::PointerPosition());
    const Vec2 size = ItemInfoDescImg->Size();
    const Vec2 center = PointOf(slotTrans->WorldBox(), corner) + PointOf(Rect::FromCenter(Vec2::Zero, size), corner);
    ItemInfoDescObj->SetPosition(KeptOnScreen(center, size));
}

void UISystem::OnClickCloseItemSlotInfo() {
    TweenAlpha::Begin(ItemInfoDescObj, 0, 0);
}

bool UISystem::ConsumeBack() {
    if (!UIPopup::IsPanelShown(ItemInfoDescObj)) return false;
    OnClickCloseItemSlotInfo();
    return true;
}

// ---- Notices ----

void UISystem::OpenSystemNotice() {
    // The service keeps no notices of this kind, so there is never a board to show.
    NetworkManager::Instance()->GetNotice(Bind([this](const auto& /*notices*/, const auto& /*claimed*/) {
        SetMsg(UiManager::GetText("UI_Notice_Error_Message_1"));
        Start(GreetingGivesWay(MsgTxt->Text()));
        UiManager::Instance->StartInitOpenPopup();
    }));
}

Routine UISystem::GreetingGivesWay(std::string greeting) {
    // The greeting answers nothing that the player did in a window: one that opens while it is up has its place, and
    // would otherwise show it over its own middle for its first seconds.
    const auto windowOpen = [] { return UiManager::Instance && !UiManager::Instance->PopupList.empty(); };
    const auto gone = [this] { return !SysmsgBGObj->ActiveInHierarchy() || UiElement::Of(SysmsgBGObj)->Alpha() <= 0; };
    co_await Until([&] { return windowOpen() || gone(); });
    if (!gone() && MsgTxt->Text() == greeting) TweenAlpha::Begin(SysmsgBGObj, kGreetingGoesSeconds, 0);
}

bool UISystem::IsDontSeeNotice() {
    const std::optional<DateTime> until = DateTime::Parse(Trim(Preferences::GetString(kDontSeeNoticeKey)));
    const DateTime now = Clock::Now();
    if (until && (*until > now.Date() || now.Hour() < kNoticeHour)) return true;

    Preferences::SetString(kDontSeeNoticeKey, "");
    return false;
}

}  // namespace vorlane
