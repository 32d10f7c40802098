/*
 * Extends the ad-buff popup with three blessing rows sold by a monthly pass, and puts them in one
 * scroll list with the popup's own ad rows. Refresh is the way in: it has Ensure build the rows if
 * this popup has none yet, then shows either the days left or a buy button. The popup, rows and
 * colours are shared static state, so one popup is served at a time. AdBlessTimeUi sits on the
 * popup's node, gets the list and its arrows from Ensure through Setup, and updates the ad rows'
 * time labels and the arrows at intervals.
 */
#include "game/content/shop/MonthlyBlessUi.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/app/services/UIAdvBuff.h"
#include "game/battle/session/GameManager.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Offsets from the card's centre. The texts reach from -212 to 120 and the button, 176 wide, from
// 132 to 308, which leaves 12 units between them; widening one means moving the other.
constexpr float kSocketX = -268;
constexpr float kTextX = -46;
constexpr float kTextW = 332;
constexpr float kButtonX = 220;
constexpr float kHintSize = 40;

/// The three blessings, top to bottom, each named by what it raises.
std::vector<MonthlyBlessUi::Row> BlessRows() {
    // The six empty fields are the row's widgets, which Ensure fills in. The values go by
    // position, so a change to the order of fields in Row has to be repeated here.
    return {
        {"stat_gold", "UI_Bless_GoldUp", "UI_Bless_MPass_Gold", BUFF_STAT::GOLD, {}, {}, {}, {}, {}, {}},
        {"stat_stones",
         "UI_Bless_Purified_Stone",
         "UI_Bless_MPass_Stone",
         BUFF_STAT::GET_PURIFICATION_STONE,
         {},
         {},
         {},
         {},
         {},
         {}},
        {"stat_attack", "UI_Bless_AttUp", "UI_Bless_MPass_Atk", BUFF_STAT::ATTACK, {}, {}, {}, {}, {}, {}},
    };
}

// The node itself counts as within the root. A null node or a null root gives false.
bool IsWithin(const Ref<Node>& node, const Ref<Node>& root) {
    for (Ref<Node> at = node; at; at = at->Parent()) {
        if (at == root) return true;
    }
    return false;
}

}  // namespace

// The fallback serves both before the UI manager exists and when the lookup comes back empty.
std::string MonthlyBlessUi::T(std::string_view key, std::string_view fallback) {
    const std::string text = UiManager::Instance ? UiManager::GetText(key) : std::string();
    return text.empty() ? std::string(fallback) : text;
}

void MonthlyBlessUi::Ensure(Ref<UIAdvBuff> popup) {
    if (!popup) return;
    if (_ui == popup && _built) return;
    _ui = popup;
    // Stays false until the last step of the build, so a build that stops early is tried again by
    // the next Refresh.
    _built = false;
    try {
        const Ref<Node> window = popup->node->Find("Window");
        if (!window) return;
        std::vector<Ref<Node>> adRows;
        // The ad rows are gathered before anything in the window is altered, so a missing one
        // leaves the layout as it was. Their order matters: the first and last set the list's
        // upper and lower edge.
        for (const char* name : AD_ROWS) {
            const Ref<Node> row = window->Find(name);
            if (!row) return;
            adRows.push_back(row);
        }
        // The list covers exactly the area of the ad rows plus CLIP_PAD at both ends. If ROW_H
        // were 100 and CLIP_PAD 5, rows from y = 150 to y = -210 would give a top of 205, a bottom
        // of -265, a centre of -30 and a height of 470.
        const float firstY = adRows.front()->LocalPosition().y;
        const float lastY = adRows.back()->LocalPosition().y;
        const float top = firstY + ROW_H / 2 + CLIP_PAD;
        const float bottom = lastY - ROW_H / 2 - CLIP_PAD;
        const float centreY = (top + bottom) / 2;

        if (const Ref<Node> old = window->Find("MPassScroll")) old->Destroy();
        const auto scroll = Theme::ScrollArea(window, "MPassScroll", {0, centreY, ROW_W + 16, top - bottom});
        const auto rows = Theme::Group(scroll, "Rows");
        // The ad rows move into the list, where they keep their places.
        for (const Ref<Node>& row : adRows) {
            // Read before the parent changes, since a local position counts from the parent.
            // Taking off the list's centre keeps the row where it was: y = 150 with a centre of
            // -30 becomes 180.
            const float y = row->LocalPosition().y - centreY;
            row->SetParent(rows->node);
            row->SetLocalPosition(Vec2{0, y});
        }

        _rows = BlessRows();
        // The last ad row in the list's own coordinates; the blessing cards go on below it in
        // steps of ROW_STEP.
        const float lastRowY = lastY - centreY;
        for (std::size_t i = 0; i < _rows.size(); ++i) {
            Row& row = _rows[i];
            const auto card = Theme::Card(rows, "MonthlyRow_" + std::string(ToText(row.stat)),
                                          {Vec2(0, lastRowY - ROW_STEP * static_cast<float>(i + 1)), {ROW_W, ROW_H}});
            row.go = card;
            Theme::Icon(Theme::Inset(card, "Socket", {kSocketX, 0, 80, 80}), "Sprite", row.icon, {0, 0}, 68);
            row.name = Theme::Heading(card, "AdvName", "", {kTextX, 22, kTextW, 32}).Font(24).Left();
            row.info = Theme::Body(card, "BuffInfoTxt", "", {kTextX, -18, kTextW, 48}).Font(18).Left();
            row.active = Theme::Body(card, "ActiveBuffTxt", "", {kButtonX, 0, 176, 32}).Tint(Theme::kGood);
            const auto buy = Theme::MainButton(card, "AdvButtonOn", "", {kButtonX, 0, 176, 64},
                                               Click([] { MonthlyBlessUi::OpenMonthlyShop(); }));
            row.btnRoot = buy;
            row.buyLb = buy->label;
            // A tap on the row sells the pass too, while it does not run.
            Theme::Clickable(card, Click([] {
                                 if (!MonthlyBlessUi::ActiveNow()) MonthlyBlessUi::OpenMonthlyShop();
                             }));
        }
        _scroll = scroll;

        // The arrows stand at the right edge, their centres 14 units outside the list's upper and
        // lower edge, so that each 40-unit arrow overlaps the list by 6.
        const float hintX = ROW_W / 2 - kHintSize / 2;
        const auto up = Theme::IconButton(window, "MPassScrollHintUp", "ui_arrow", {hintX, top + kHintSize / 2 - 6},
                                          kHintSize, Click([] { MonthlyBlessUi::Page(-1); }));
        up->node->SetLocalEulerAngles({0, 0, 90});
        const auto down =
            Theme::IconButton(window, "MPassScrollHintDown", "ui_arrow", {hintX, bottom - kHintSize / 2 + 6}, kHintSize,
                              Click([] { MonthlyBlessUi::Page(1); }));
        down->node->SetLocalEulerAngles({0, 0, -90});
        // GetOrAdd keeps a single time component on the popup, however often the list is built;
        // Setup then points it at the new widgets.
        popup->node->GetOrAdd<AdBlessTimeUi>()->Setup(popup, _scroll, up->node, down->node);
        _built = true;
    } catch (const std::exception&) {
        _built = false;
    }
}

void MonthlyBlessUi::Refresh(Ref<UIAdvBuff> popup) {
    if (!_built || _ui != popup) Ensure(popup);
    if (!_built) return;
    try {
        const int days = MonthlyPassManager::RemainingDays(MonthlyPassManager::BUFF_BM);
        // One pass decides for all three rows. The answer is kept, because a tap on a card asks
        // for it later.
        _activeNow = days >= 1;
        for (Row& row : _rows) {
            if (!row.go) continue;
            row.name->SetText(T(row.nameKey, "축복") + "+");
            std::string info = T(row.effKey, "");
            if (_activeNow) info += "\n" + Format(T("UI_Store_MPass_Remain", "남은 기간 {0}일"), days);
            row.info->SetText(info);
            SetShown(row.active, _activeNow);
            if (_activeNow) row.active->SetText(Format(T("UI_Store_MPass_Remain", "남은 기간 {0}일"), days));
            SetShown(row.btnRoot, !_activeNow);
            if (row.buyLb) row.buyLb->SetText(T("UI_Bless_MPass_Buy", "구매"));
            SetRowEnabled(row, _activeNow);
        }
        // Each Refresh brings the list back to its start.
        if (_scroll) _scroll->ResetPosition();
    } catch (const std::exception&) {
    }
}

// Dims a row while the pass is not running, except for its buy button, which has to stand out just
// then. A widget's colour is recorded when first met, and dimming starts from that record and not
// from the present colour. With a DIM of 0.5, a channel of 0.8 stays at 0.4 however often Refresh
// runs, where dimming the present colour would go on to 0.2.
void MonthlyBlessUi::SetRowEnabled(Row& row, bool on) {
    if (!row.go) return;
    for (const Ref<Widget>& widget : row.go->GetAllInChildren<Widget>(Search::All)) {
        if (row.btnRoot && IsWithin(widget->node, row.btnRoot)) continue;
        const auto [seen, added] = _origColor.try_emplace(widget.Get(), widget->GetColor());
        widget->SetColor(on ? seen->second : seen->second * DIM);
    }
}

void MonthlyBlessUi::Page(int dir) {
    try {
        if (!_scroll || !_scroll->CanScrollVertically()) return;
        const float travel = _scroll->ContentBox().height - _scroll->ViewBox().height;
        if (travel <= 0) return;
        const Vec2 amount = _scroll->DragAmount();
        // The drag amount is a share of the travel from 0 to 1, while PAGE is a distance, hence
        // the division. With a content height of 900 in a view of 500 the travel is 400, and a
        // PAGE of 200 would move by 0.5; from 0.8 the clamp stops it at 1.
        _scroll->SetDragAmount({amount.x, std::clamp(amount.y + PAGE * static_cast<float>(dir) / travel, 0.0f, 1.0f)});
    } catch (const std::exception&) {
    }
}

void MonthlyBlessUi::OpenMonthlyShop() {
    try {
        if (!UiManager::Instance || !UIPayShop::Instance) return;
        UiManager::Instance->OpenEntry(UIPayShop::Instance);
        UIPayShop::Instance->OnClickEventTab();
    } catch (const std::exception&) {
    }
}

// ---- The ad buffs' time labels ----

void AdBlessTimeUi::Setup(Ref<UIAdvBuff> popup, Ref<ScrollView> scroll, Ref<Node> hintUp, Ref<Node> hintDown) {
    _ui = popup;
    _scroll = scroll;
    _hintUp = hintUp;
    _hint = hintDown;
    // Cleared so that a second Setup does not append four more labels behind the old ones.
    _labels.clear();
    for (const Ref<Node>& mark : {popup->ActiveAttBuffTxtObj, popup->ActiveMoveBuffTxtObj, popup->ActiveGoldBuffTxtObj,
                                  popup->ActivePuriStoneBuffTxtObj}) {
        // A missing mark still takes a place, as an empty reference: Step pairs labels with buffs
        // by index, in the order attack, move, gold, stone.
        _labels.push_back(mark ? mark->Find<Label>("Label") : Ref<Label>());
    }
}

// Minutes are not turned into hours: 3725.9 seconds give "62:05". Fractions are cut, so 59.9 gives
// "00:59", and negative time gives "00:00". When permanent, the seconds are ignored.
std::string AdBlessTimeUi::Remain(double seconds, bool permanent) {
    if (permanent) return UiText::Get("UiMsg_MPass_119", "상시", "Always");
    const auto whole = static_cast<std::int64_t>(std::max(0.0, std::trunc(seconds)));
    return Format("{0:D2}:{1:D2}", whole / 60, whole % 60);
}

void AdBlessTimeUi::OnFrame() {
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    _next = Time::Unscaled() + UPDATE_SEC;
    RestFramesUntil(_next);
    Step();
}

void AdBlessTimeUi::Step() {
    try {
        // Nothing is updated while the list is not on screen.
        if (!_scroll || !_scroll->node->ActiveInHierarchy()) return;
        const Ref<AccountManager> account = AccountManager::Existing();
        const Ref<GameManager> game = GameManager::Instance;
        if (!account || !game) return;
        const bool running[] = {game->isActiveAdvBuff_1, game->isActiveAdvBuff_2, game->isActiveAdvBuff_3,
                                game->isActiveAdvBuff_All};
        const float seconds[] = {account->AdvBuff1Time, account->AdvBuff2Time, account->AdvBuff3Time,
                                 account->AdvBuff4Time};
        for (std::size_t i = 0; i < _labels.size() && i < 4; ++i) {
            const Ref<Label>& label = _labels[i];
            if (!label || !label->node->ActiveInHierarchy()) continue;
            // The time is added only while the buff runs; a label that is visible without that
            // reads just the word for active.
            label->SetText(running[i] ? UiText::Get("UiMsg_MPass_120", "적용중 ", "Active ") +
                                            Remain(seconds[i], account->IsBuyDeleteAdv)
                                      : UiText::Get("UiMsg_MPass_121", "적용중", "Active"));
        }
        // The hints show where the list goes on.
        const bool canMove = _scroll->CanScrollVertically();
        // The lower bound of 1 keeps the travel positive when the content is shorter than the
        // view. The margin of 5 units hides an arrow just before the end: with a travel of 400,
        // the lower one goes at 395 and the upper one comes after 5.
        const float travel = std::max(1.0f, _scroll->ContentBox().height - _scroll->ViewBox().height);
        const float along = _scroll->DragAmount().y * travel;
        SetShown(_hint, canMove && along < travel - 5);
        SetShown(_hintUp, canMove && along > 5);
    } catch (const std::exception&) {
    }
}

}  // namespace vorlane
