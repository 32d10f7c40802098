#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/render/Color.h"

namespace vorlane {

class Button;
class Grid;
class Label;
class ScrollView;
class Sprite;

/// What the reward lists of the operators' and the spend events share: their row templates, the lookup of a row's
/// parts by name, the progress bar and the number and date texts.
namespace EventRewardRows {

/// The page that a reward list fills, and the width of its rows.
inline constexpr float kPageWidth = 720;
inline constexpr float kPageHeight = 428;
inline constexpr float kRowWidth = kPageWidth - 16;
inline constexpr float kRowHeight = 112;
inline constexpr float kHeaderHeight = 108;
inline constexpr const char* kGaugeSprite = "hp_gauge_003";
inline constexpr Color kFillColor = Color(1, 0.82f, 0.3f, 1);
inline constexpr Color kBarColor = Color(0.36f, 0.2f, 0.07f, 0.95f);
/// The least width of a fill that stands for some progress, so that it shows.
inline constexpr float kLeastFill = 8;

/// A hidden header: the labels "Title", "Period" and "Progress", and the sprites "BarBg" and "BarFill".
Ref<Node> BuildHeaderTemplate(Ref<Node> parent, float width);
/// A hidden reward row: the label "KrwTxt", the grid "IconGrid", the button "ClaimBtn" with its label, and "DoneMark".
Ref<Node> BuildTierTemplate(Ref<Node> parent, float width);

/// The parts of a reward list on its page: the fixed header's place, the list and its notes.
struct ListParts {
    Ref<Node> headerHost;
    Ref<Grid> list;
    Ref<ScrollView> scroll;
    Ref<Label> empty;
    Ref<Label> note;
};
/// Lays a reward list out on a page of kPageWidth x kPageHeight, centred on the page's node.
ListParts BuildList(Ref<Node> page);

/// A direct child of that name gives its component of the kind, or none; else the first one of the kind below `root`,
/// inactive ones too, on a node of that name.
template <class T>
Ref<T> Find(const Ref<Node>& root, std::string_view name) {
    if (!root) return {};
    if (const Ref<Node> child = root->Find(name); child && child->Parent() == root) return child->Get<T>();
    for (const Ref<T>& found : root->GetAllInChildren<T>()) {
        if (found->node->Name() == name) return found;
    }
    return {};
}

/// Points a tier row's component at the parts of its template.
template <class Slot>
void WireTier(const Ref<Node>& row, const Ref<Slot>& slot) {
    slot->KrwTxt = Find<Label>(row, "KrwTxt");
    slot->IconGrid = Find<Grid>(row, "IconGrid");
    slot->ClaimBtn = Find<Button>(row, "ClaimBtn");
    slot->ClaimTxt = slot->ClaimBtn ? slot->ClaimBtn->label : Ref<Label>();
    slot->DoneMark = row->Find("DoneMark");
}

/// Fills `fill` over `bar` to `ratio` of its width, rounded half to even; at least kLeastFill when `highlight`, and
/// hidden at 0.
void FillBar(const Ref<Sprite>& bar, const Ref<Sprite>& fill, double ratio, bool highlight,
             Color fillColor = kFillColor);
/// The fill's width that FillBar sets.
float FillWidth(float barWidth, double ratio, bool highlight);

/// "{0:#,0}".
std::string N(std::int64_t value);
/// An epoch time in milliseconds as a local date by `pattern`, empty when it is below 1.
std::string LocalDate(std::int64_t ms, std::string_view pattern);
/// "{0}d {1}h left" from a day on, else "{0}h {1}m left".
std::string TimeLeft(std::int64_t ms);
/// Shows a message as a toast, when there is one.
void Toast(const std::string& message);

}  // namespace EventRewardRows
}  // namespace vorlane
