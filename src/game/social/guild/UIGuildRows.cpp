// The row list that the find, members and requests pages share: a template copied into a scrolling grid, whose
// buttons and taps run what the page gave each row, and a scroll position kept for each view.
#include <cmath>

#include "base/Format.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/social/guild/UIGuild.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"

namespace vorlane {
namespace {

// Position in this array is the index that RowBtn and Row::acts use, so the order of the names
// must stay.
constexpr std::string_view kRowButtons[] = {"B1", "B2", "B3"};

}  // namespace

// The copy goes under listGrid, or under the page's own node when there is no grid. The index is
// padded to two digits (Row07, Row12), so names sorted as text keep row order up to Row99.
UIGuild::Row& UIGuild::AddRow() {
    const Ref<Node> parent = listGrid ? Ref<Node>(listGrid->node) : Ref<Node>(this->node);
    const Ref<Node> copy = rowTemplate->Clone(parent);
    const size_t index = _rows.size();
    copy->SetName(index < 10 ? "Row0" + std::to_string(index) : "Row" + std::to_string(index));
    copy->SetActive(true);
    // The buttons start hidden, and RowBtn shows the ones a page asks for.
    for (std::string_view name : kRowButtons)
        if (const Ref<Node> button = copy->Find(name)) button->SetActive(false);
    _rows.push_back({.obj = copy});
    return _rows.back();
}

// _listPosKey is the key stored by the last Reposition, so the offset is filed under the view
// whose rows are leaving, even when _tab or the query has already changed.
void UIGuild::ClearRows() {
    // The rows' place is kept before they go: with none left, the view springs back to the top.
    if (listScroll && _listPosKey && !_rows.empty()) _listPos[*_listPosKey] = listScroll->Offset();
    for (Row& row : _rows) {
        if (!row.obj) continue;
        row.obj->SetActive(false);
        row.obj->Destroy();
    }
    _rows.clear();
    // DrawShop turns this head on again, which is why it must do so after clearing.
    if (shopHead) shopHead->SetActive(false);
}

void UIGuild::SetRow(Row& row, std::string_view child, const std::string& text) {
    if (const Ref<Label> label = row.obj->Find<Label>(child)) label->SetText(text);
}

void UIGuild::RowIcon(Row& row, std::string_view child, bool on) {
    if (const Ref<Node> found = row.obj->Find(child)) found->SetActive(on);
}

// An empty text hides the button just as visible = false does. Hiding also drops the stored
// action, so a hidden button has nothing left to run.
void UIGuild::RowBtn(Row& row, int index, const std::string& text, bool visible, std::function<void()> act) {
    if (index < 0 || index >= 3) return;
    const Ref<Node> node = row.obj->Find(kRowButtons[index]);
    if (!node) return;
    const bool shown = visible && !text.empty();
    node->SetActive(shown);
    if (!shown) {
        row.acts[index] = nullptr;
        return;
    }
    if (const Ref<Button> button = node->Get<Button>()) button->SetText(text);
    row.acts[index] = std::move(act);
}

// Gives null when the row has no "Profile" child or no slot on it. Otherwise the slot comes back
// shown and emptied, ready for the caller to fill.
Ref<CharProfileSlot> UIGuild::RowProfile(Row& row) {
    const Ref<Node> child = row.obj->Find("Profile");
    const Ref<CharProfileSlot> cell = child ? child->Get<CharProfileSlot>() : nullptr;
    if (!cell) return nullptr;
    child->SetActive(true);
    cell->SetEmpty();
    return cell;
}

// Unlike SetRow, this also switches the label on.
void UIGuild::SetCell(Row& row, int index, const std::string& text) {
    const Ref<Label> cell = row.obj->Find<Label>("D" + std::to_string(index));
    if (!cell) return;
    cell->node->SetActive(true);
    cell->SetText(text);
}

// Climbs from the source through its parents, so a tap on something nested in a row still finds
// that row. A null source, or one outside the rows, gives -1.
int UIGuild::RowIndexOf(Ref<Node> source) const {
    for (Ref<Node> at = source; at; at = at->Parent()) {
        for (size_t i = 0; i < _rows.size(); ++i)
            if (_rows[i].obj == at) return static_cast<int>(i);
    }
    return -1;
}

// The button is told by the name of the source node itself, while the row may be any ancestor of
// it.
void UIGuild::OnClickRowBtn(Ref<Node> source) {
    const int row = RowIndexOf(source);
    if (row < 0 || !source) return;
    for (int i = 0; i < 3; ++i) {
        if (source->Name() != kRowButtons[i]) continue;
        // A copy: the action may clear the rows, and the function with them.
        if (const std::function<void()> act = _rows[row].acts[i]) act();
        return;
    }
}

void UIGuild::OnClickRow(Ref<Node> source) {
    const int row = RowIndexOf(source);
    if (row < 0) return;
    if (const std::function<void()> act = _rows[row].tap) act();
}

// Call this after the rows are added, since the saved offset is clamped to the present content.
// Tab 2 with no guild id and the query "abc" has the key "2||abc", and the rank view adds "|rank".
void UIGuild::Reposition() {
    std::string key = std::to_string(_tab) + "|" + _viewGid + "|" + _findQuery;
    if (_rankView) key += "|rank";
    if (listGrid) listGrid->Reposition();
    if (listScroll) {
        listScroll->StopMoving();
        listScroll->ResetPosition();
        if (const auto found = _listPos.find(key); found != _listPos.end()) {
            listScroll->SetOffset(found->second);
            listScroll->ClampToBounds();
        }
    }
    // Stored last, for the next ClearRows to file the offset under.
    _listPosKey = key;
}

// Whole units are cut, not rounded: 90 minutes gives 1 hour, and 50 hours gives 2 days. A time
// later than nowMs makes the hours negative and so counts as online.
std::string UIGuild::LastSeen(std::int64_t ms, std::int64_t nowMs) {
    if (ms < 1) return "-";
    const double hours = static_cast<double>(nowMs - ms) / 3'600'000.0;
    if (hours < 1) return T("UI_Guild_Online", "접속 중", "Online");
    if (hours < 24) return Format(T("UI_Guild_HoursAgo", "{0}시간 전", "{0}h ago"), static_cast<std::int64_t>(hours));
    return Format(T("UI_Guild_DaysAgo", "{0}일 전", "{0}d ago"), static_cast<std::int64_t>(hours / 24));
}

}  // namespace vorlane
