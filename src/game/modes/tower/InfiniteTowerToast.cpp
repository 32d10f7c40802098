/*
 * Shows a reward as a fading toast on a copy of the system message panel, with rows of icons and
 * counts under a headline. Show gets the panel from Ensure, and Build turns the item into cells
 * through CellsOf and lays them out; if either fails, the text from Plain goes out as an ordinary
 * system message. Icon names are read off a hidden item slot, the probe, and a cell without an
 * icon carries the item's name instead. The panel is reused between toasts, while its cells are
 * made anew each time.
 */
#include "game/modes/tower/InfiniteTowerToast.h"

#include <cmath>
#include <exception>
#include <map>

#include "base/Format.h"
#include "engine/Node.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/modes/tower/InfiniteTowerRewards.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/Lanes.h"
#include "game/ui/popups/ToastPlace.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kFadeSeconds = 1;
constexpr float kIconStep = 58;
constexpr float kMinWidth = 360;
constexpr float kMaxWidth = 900;
constexpr float kMinHeight = 52;
constexpr float kSidePad = 80;

std::string Counted(int count) {
    return Format("{0:#,0}", count);
}

// A lookup that throws counts as no, so the item still gets an ordinary cell.
bool IsSummonTicket(int key) {
    try {
        const Tables::Ticket* ticket = Tables::Ticket::Get(key);
        return ticket && ticket->TicketType == static_cast<int>(TICKET_TYPE::SUMMON);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::string InfiniteTowerToast::Plain(const TowerToastItem& item) {
    std::string text = item.head;
    // Keys and counts are matched by position; a surplus in the longer list is ignored.
    const std::size_t pairs = std::min(item.keys.size(), item.counts.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        text += i == 0 ? "\n" : " · ";
        text += InfiniteTowerRewards::ItemName(item.keys[i]) + " +" + Counted(item.counts[i]);
    }
    return text;
}

// Folds summon tickets with equal counts into one cell at the place of the first, whatever their
// keys. Two different tickets of 10 with an item of 500 between them give "10 ×2" and then "500".
// Other items keep a cell each, even when a key repeats.
std::vector<InfiniteTowerToast::Cell> InfiniteTowerToast::CellsOf(const TowerToastItem& item) {
    struct Group {
        int firstKey = 0;
        int count = 0;
        int size = 0;
        std::size_t place = 0;
    };
    std::vector<std::optional<Cell>> slots;
    std::vector<Group> groups;
    const std::size_t pairs = std::min(item.keys.size(), item.counts.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        const int key = item.keys[i];
        const int count = item.counts[i];
        if (IsSummonTicket(key)) {
            auto group = std::ranges::find_if(groups, [count](const Group& g) { return g.count == count; });
            if (group == groups.end()) {
                // The size is taken before the empty slot is added, so it is that slot's index.
                // The slot holds the group's place until the whole list has been counted.
                groups.push_back({key, count, 1, slots.size()});
                slots.emplace_back();
            } else {
                ++group->size;
            }
            continue;
        }
        slots.emplace_back(MakeCell(key, count, Counted(count)));
    }
    for (const Group& g : groups) {
        // The multiplier appears only from two tickets up, so a single one reads like any other
        // item.
        const std::string text = Counted(g.count) + (g.size >= 2 ? " ×" + std::to_string(g.size) : "");
        slots[g.place] = MakeCell(g.firstKey, g.count, text);
    }
    std::vector<Cell> result;
    for (auto& slot : slots) {
        if (slot) result.push_back(std::move(*slot));
    }
    return result;
}

InfiniteTowerToast::Cell InfiniteTowerToast::MakeCell(int key, int count, const std::string& text) {
    Cell cell;
    if (IconOf(key, count, cell.sprite)) {
        cell.text = text;
    } else {
        cell.text = InfiniteTowerRewards::ItemName(key) + " " + text;
    }
    return cell;
}

bool InfiniteTowerToast::IconOf(int key, int count, std::string& sprite) {
    // Lets the item slot work out which picture belongs to the key, then takes the first of its
    // three sprites that is switched on and has a name. ActiveSelf is asked because the slot sits
    // under an inactive holder. No probe, no match or an exception all mean no icon.
    if (!_probe) return false;
    try {
        _probe->SetSlotInfo(key, count, "");
        for (const Ref<Sprite>& icon : {_probe->IconImg, _probe->IconCostumeImg, _probe->skillImg}) {
            if (icon && icon->node->ActiveSelf() && icon->Shown() && !icon->SpriteName().empty()) {
                sprite = icon->SpriteName();
                return true;
            }
        }
    } catch (const std::exception&) {
    }
    return false;
}

bool InfiniteTowerToast::Ensure() {
    if (_root && _bg && _head) return true;
    const Ref<UISystem> system = UISystem::Instance;
    if (!system || !system->SysmsgBGObj) return false;
    const Ref<Node> source = system->SysmsgBGObj;

    const Ref<Node> clone = source->Clone(source->Parent());
    clone->SetName("TowerRewardToast");
    // Build positions the panel itself, so the copy must not keep the component.
    if (const Ref<ToastPlace> place = clone->Get<ToastPlace>()) place->RemoveFromNode();
    _bg = clone->Get<Sprite>();
    _head = clone->GetInChildren<Label>(Search::All);
    // A copy lacking either part is of no use and is destroyed, so that repeated attempts do not
    // pile up panels.
    if (!_bg || !_head) {
        clone->Destroy();
        _root = nullptr;
        return false;
    }
    _root = clone;
    _bg->ClearAnchors();
    _head->ClearAnchors();
    _head->SetOverflow(Overflow::Shrink);
    _head->SetUsesMarkup(true);
    _head->SetSize(_bg->Width() - 40, HEAD_H);
    clone->SetActive(false);

    // The probe is optional, and a failure here costs only the icons. It is tried only when a
    // panel is made, since later calls return at the top while the panel exists.
    try {
        const Ref<UIItemResultPopup> results = UIItemResultPopup::Instance;
        if (results && !results->itemSlots.empty() && results->itemSlots.front()) {
            const Ref<Node> holder = Node::Create("TowerToastProbe", source->Parent());
            // Switched off before the slot is copied into it, so the copy is not seen on screen.
            holder->SetActive(false);
            const Ref<Node> copy = results->itemSlots.front()->node->Clone(holder);
            _probe = copy->Get<ItemSlot>();
        }
    } catch (const std::exception&) {
        _probe = nullptr;
    }
    return true;
}

void InfiniteTowerToast::Build(const TowerToastItem& item) {
    for (const Ref<Node>& cell : _cells) {
        if (cell) cell->Destroy();
    }
    _cells.clear();
    _rowMaxW = 0;

    const std::vector<Cell> made = CellsOf(item);
    const int n = static_cast<int>(made.size());
    // Rounds up, so a partly filled last row counts; with no cells there are 0 rows and the
    // headline stands alone.
    const int rows = (n + PER_ROW - 1) / PER_ROW;
    const int lines = 1 + static_cast<int>(std::ranges::count(item.head, '\n'));
    const float headH = HEAD_H * static_cast<float>(lines);
    const float height = std::max(kMinHeight, headH + ROW_H * static_cast<float>(rows) + 2 * PAD);
    // Heights are measured from the panel's middle, so the content starts half the height up, less
    // the padding.
    const float top = height / 2 - PAD;

    _head->SetFontSize(FONT);
    _head->SetText(item.head);
    _head->SetHeight(headH);
    _head->node->SetLocalPosition({0, top - headH / 2, 0});
    const int depth = _head->OwnDepth().value_or(0);

    for (int r = 0; r < rows; ++r) {
        const int first = PER_ROW * r;
        const int inRow = std::min(PER_ROW, n - first);
        std::vector<std::pair<Ref<Sprite>, Ref<Label>>> row;
        float width = 0;
        for (int c = 0; c < inRow; ++c) {
            const Cell& cell = made[static_cast<std::size_t>(first + c)];
            Ref<Sprite> icon;
            if (!cell.sprite.empty()) {
                icon = Theme::Icon(_root, "Icon", cell.sprite, {0, 0}, ICON);
                icon->SetPivot(Pivot::Left);
                icon->SetDepth(depth + 1);
                _cells.push_back(icon->node);
                width += kIconStep;
            }
            const Ref<Label> label = Theme::Body(_root, "Count", "+" + cell.text, {0, 0, 0, ROW_H});
            label->SetFontSize(FONT);
            label->SetUsesMarkup(true);
            label->SetOverflow(Overflow::GrowFreely);
            label->SetPivot(Pivot::Left);
            label->SetDepth(depth + 2);
            // The counts copy the headline's outline and colour, which came with the cloned panel.
            label->outlineWidth = _head->outlineWidth;
            label->outlineColor = _head->outlineColor;
            label->SetColor(_head->GetColor().WithAlpha(1));
            _cells.push_back(label->node);
            // The gap counts only between cells, so the width holds no trailing space and the row
            // centres exactly.
            width += label->PrintedSize().x + (c > 0 ? GAP : 0);
            row.emplace_back(icon, label);
        }
        _rowMaxW = std::max(_rowMaxW, width);
        const float y = top - headH - ROW_H / 2 - ROW_H * static_cast<float>(r);
        // The row can be placed only now that its full width is known: one 300 wide starts at
        // -150.
        float x = -width / 2;
        for (const auto& [icon, label] : row) {
            if (icon) {
                icon->node->SetLocalPosition({x, y, 0});
                x += kIconStep;
            }
            label->node->SetLocalPosition({x, y, 0});
            x += label->PrintedSize().x + GAP;
        }
    }

    // The wider of headline and rows, plus the side padding, within the limits. A printed width of
    // 500.2 gives 501 + 80 = 581, while 100 gives 180 and is raised to 360.
    const float width = Clamp(std::ceil(std::max(_head->PrintedSize().x, _rowMaxW)) + kSidePad, kMinWidth, kMaxWidth);
    _bg->SetSize(width, height);
    _head->SetWidth(width - 40);
    // Its top edge lies in the tower reward's lane, `TOP_Y` from the middle.
    _root->SetLocalPosition({0, Lanes::Offset(Lane::TowerReward).y - height / 2, 0});
    _root->SetActive(true);
    _root->MoveToLast();
    // The first tween takes no time and restores the alpha that an earlier toast's fade may have
    // lowered. The second waits for HOLD and then fades out over one second.
    TweenAlpha::Begin(_root, 0, 1);
    TweenAlpha::Begin(_root, kFadeSeconds, 0, HOLD);
}

// A null item shows nothing. A standard exception from the panel leads to the plain message, and
// one from that message is dropped, so a toast that fails does not disturb the caller.
void InfiniteTowerToast::Show(const TowerToastItem* item) {
    if (!item) return;
    try {
        if (Ensure()) {
            Build(*item);
            return;
        }
    } catch (const std::exception&) {
    }
    try {
        if (UISystem::Instance) UISystem::Instance->SetMsg(Plain(*item), HOLD);
    } catch (const std::exception&) {
    }
}

}  // namespace vorlane
