/*
 * Adds a remotely configured hot-time period on top of the two table-driven ones and presents it
 * as text and as an extra row in the event screen. Refresh starts a read of the remote document
 * and Apply turns its answer into the shared static state: a day range, an all-day flag,
 * minute-of-day windows and a title key. IsActive and RefreshEventRow start a new read once the
 * refresh time has come, then judge by the state held at that moment. RemainSecNow joins these
 * windows with the table rows to count down, and the text helpers feed the HUD and the row.
 */
#include "game/content/events/HotTimeExtra.h"

#include <algorithm>
#include <exception>

#include "arcade/TuningShapes.h"
#include "base/Format.h"
#include "base/Json.h"
#include "engine/Time.h"
#include "game/content/events/HotTimeEventSlot.h"
#include "game/content/events/UIEvent.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

constexpr int kMinutesPerDay = 1440;
// These two are added to half the source row's height to place the extra row below it.
constexpr float kRowGap = 6;
constexpr float kRowDrop = 42;
constexpr const char* kDefaultTitle = "txt_OpenEvent_HotTime";

// Gives minutes since midnight, the unit in which all windows are compared; 10:30 becomes 630 and
// the seconds are dropped.
int MinuteOf(const DateTime& time) {
    return time.Hour() * 60 + time.Minute();
}

std::string Title() {
    return UiManager::GetText(HotTimeExtra::TitleKeyNow() == kDefaultTitle ? kDefaultTitle
                                                                           : HotTimeExtra::TitleKeyNow());
}

}  // namespace

void HotTimeExtra::Refresh() {
    // The next read is scheduled before this one starts, so even a read that throws is not tried
    // again until REFRESH_SEC have passed.
    _nextRead = Time::RealSinceStart() + REFRESH_SEC;
    // A read that never answers must not hold back the next one.
    _reading = true;
    try {
        RemoteDocument::ReadOnce(FB_PATH, [](const Json& value) { Apply(value); });
    } catch (const std::exception&) {
        _reading = false;
    }
}

void HotTimeExtra::Apply(const Json& value) {
    _reading = false;
    // The latest start with the earliest end forms an empty range, so no time lies inside it. If
    // the document is refused below, the event therefore stays off instead of keeping the values
    // of the previous read.
    _start = DateTime::MaxValue();
    _end = DateTime::MinValue();
    _allDay = false;
    _windows.clear();
    _titleKey.clear();
    // The console refuses what this reads otherwise: both go by the one reader.
    const std::optional<HotTimeExtraTuning> tuning = ReadHotTimeExtra(value);
    if (!tuning) return;
    _allDay = tuning->allDay;
    _windows = tuning->windows;
    _titleKey = tuning->titleKey;
    _start = DateTime::ParseExact(tuning->startDay, "yyyy-MM-dd")->Date();
    // The end day is inclusive in the document but exclusive here: an end day of the 3rd becomes
    // midnight on the 4th, so the whole 3rd still counts. Code that displays the last day has to
    // subtract this day again.
    _end = DateTime::ParseExact(tuning->endDay, "yyyy-MM-dd")->Date().AddDays(1);
}

// Tells whether now lies in the day range and, unless the event runs all day, in one of the
// windows. An error counts as not active.
bool HotTimeExtra::IsActive(const DateTime& now) {
    try {
        if (Time::RealSinceStart() >= _nextRead) Refresh();
        if (now < _start || now >= _end) return false;
        if (_allDay) return true;
        // Windows are half-open: 600 to 720 covers 10:00 up to 11:59, and 12:00 is already
        // outside.
        const int m = MinuteOf(now);
        return std::ranges::any_of(_windows,
                                   [m](const auto& window) { return window.first <= m && m < window.second; });
    } catch (const std::exception&) {
        return false;
    }
}

// Returns the seconds until the current stretch of hot time ends, or 0 when none is running or
// something throws. It reads the state as it stands and starts no remote read itself.
int HotTimeExtra::RemainSecNow() {
    try {
        const DateTime now = ServerClock::LocalNow();
        // Table rows and extra windows go into one list, so that a table period running into an
        // extra one counts as a single stretch.
        std::vector<std::pair<int, int>> windows;
        if (UIEvent::Instance) {
            for (const Tables::Attendance* row : {UIEvent::AmHotTime(), UIEvent::PmHotTime()}) {
                if (row) windows.emplace_back(row->Event_Start_Time, row->Event_End_Time);
            }
        }
        if (_start <= now && now < _end) {
            if (_allDay) {
                // An all-day event is one window up to midnight, so the countdown stops there even
                // if the event goes on the next day. At 23:59:30 the result is (1440 - 1439) * 60
                // - 30 = 30.
                windows.emplace_back(0, kMinutesPerDay);
            } else {
                windows.insert(windows.end(), _windows.begin(), _windows.end());
            }
        }
        const int m = MinuteOf(now);
        // -1 means that no window contains the current minute. If several do, the latest end wins.
        int end = -1;
        for (const auto& [start, stop] : windows) {
            if (start <= m && m < stop) end = std::max(end, stop);
        }
        if (end < 0) return 0;
        // Extends the end through windows that overlap or touch it. The list is unsorted, so
        // passes repeat until one changes nothing; the end only grows, so this finishes. At
        // 10:30:20 with windows 600-660 and 650-720, the end moves from 660 to 720 and the result
        // is (720 - 630) * 60 - 20 = 5380.
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [start, stop] : windows) {
                if (start <= end && end < stop) {
                    end = stop;
                    moved = true;
                }
            }
        }
        return std::max(0, (end - m) * 60 - now.Second());
    } catch (const std::exception&) {
        return 0;
    }
}

// The configured title is used only while the event is active and its key exists in the text
// table; in the other cases, errors included, the default key is returned.
std::string HotTimeExtra::TitleKeyNow() {
    try {
        if (!_titleKey.empty() && Tables::TextKey::Get(_titleKey) && IsActive(ServerClock::LocalNow()))
            return _titleKey;
    } catch (const std::exception&) {
    }
    return kDefaultTitle;
}

std::string HotTimeExtra::HudDesc() {
    try {
        if (!UiManager::Instance) return {};
        return UiManager::GetText(TitleKeyNow()) + " : " + UiManager::GetText("Ui_Event_HotTime_Reward_Buff_PM_1") +
               " · " + UiManager::GetText("Ui_Event_HotTime_Reward_Buff_PM_2");
    } catch (const std::exception&) {
        return {};
    }
}

// Writes the windows as clock times joined by dots; 570 to 1440 becomes "09:30 ~ 24:00".
std::string HotTimeExtra::WindowsText() {
    if (_allDay || _windows.empty()) return "00:00 ~ 24:00";
    std::string text;
    for (const auto& [start, end] : _windows) {
        if (!text.empty()) text += " · ";
        text += Format("{0:00}:{1:00} ~ {2:00}:{3:00}", start / 60, start % 60, end / 60, end % 60);
    }
    return text;
}

// Writes the two buff texts of one period into the slot's BuffInfo label. The ampm value becomes
// part of the text key, so it has to match the keys' spelling, such as PM. A missing slot, child
// or label leaves everything as it is.
void HotTimeExtra::FillBuffInfo(const Ref<Node>& slot, const std::string& ampm) {
    try {
        const Ref<Node> child = slot ? slot->Find("BuffInfo") : Ref<Node>();
        const Ref<Label> label = child ? child->Get<Label>() : Ref<Label>();
        if (!label || !UiManager::Instance) return;
        const std::string first = Format("Ui_Event_HotTime_Reward_Buff_{0}_1", ampm);
        const std::string second = Format("Ui_Event_HotTime_Reward_Buff_{0}_2", ampm);
        label->SetText(UiManager::GetText(first) + " · " + UiManager::GetText(second));
    } catch (const std::exception&) {
    }
}

// Places and sizes one label of the cloned row, keeping its height. An empty text leaves the
// label's present text, which is how BuffText keeps what it was cloned with.
void HotTimeExtra::SetRowLabel(const std::string& child, const std::string& text, float x, float y, float width,
                               bool left) {
    if (!_row) return;
    const Ref<Node> node = _row->Find(child);
    const Ref<Label> label = node ? node->Get<Label>() : Ref<Label>();
    if (!label) return;
    label->SetPivot(left ? Pivot::Left : Pivot::Center);
    label->SetMaxLines(1);
    label->SetSize({width, label->Size().y});
    node->SetLocalPosition(Vec2{x, y});
    if (!text.empty()) label->SetText(text);
}

void HotTimeExtra::RefreshEventRow(const Ref<UIEvent>& ui) {
    try {
        if (!ui || ui->hotTimeSlotList.empty()) return;
        if (Time::RealSinceStart() >= _nextRead) Refresh();
        const DateTime now = ServerClock::LocalNow();
        // Only the day range is tested here, so between two windows the row stays visible and
        // merely changes its title colour further down.
        if (!(_start <= now && now < _end)) {
            if (_row) _row->SetActive(false);
            return;
        }
        const Ref<HotTimeEventSlot> last = ui->hotTimeSlotList.back();
        if (!last || !last->node->Parent() || !last->node->Parent()->Parent()) return;
        const Ref<Node> row = last->node;
        // The clone is made once and reused by later calls. It hangs under the grandparent of the
        // last slot, outside the parent that holds the original row.
        if (!_row) {
            _row = row->Clone(row->Parent()->Parent());
            _row->SetName("HotTimeExtraRow");
            // The copied slot component is removed so that the clone is a plain row and not
            // another hot-time slot.
            if (const Ref<HotTimeEventSlot> copied = _row->Get<HotTimeEventSlot>()) copied->RemoveFromNode();
            for (const char* name : {"Grid", "LockImg"}) {
                if (const Ref<Node> part = _row->Find(name)) {
                    part->SetActive(false);
                    part->Destroy();
                }
            }
            // The height is remembered before SetHeight changes it, because the offset below is
            // measured from the original row. 135 serves when the clone has no UiElement.
            _rowSrcH = 135;
            if (const Ref<UiElement> box = UiElement::Of(_row)) {
                _rowSrcH = box->Size().y;
                box->SetHeight(ROW_H);
            }
            _row->SetLocalScale(row->LocalScale());
        }
        _row->SetActive(true);
        // The clone sits one level higher than the source row, so the parent's position has to be
        // added to the row's own. With a source height of 135 the row lands 67.5 + 6 + 42 = 115.5
        // below it.
        const Vec3 at = row->Parent()->LocalPosition() + row->LocalPosition();
        _row->SetLocalPosition(Vec3{at.x, at.y - (_rowSrcH * 0.5f + kRowGap + kRowDrop), at.z});

        const std::string title = Title();
        // Left edge of the row plus a margin of 24, measured from the centre; a width of 704 gives
        // -328.
        const float left = -(UiElement::Of(_row) ? UiElement::Of(_row)->Size().x : 704) / 2 + 24;
        SetRowLabel("EventTimeText", (IsActive(now) ? "[FFD86B]" : "[B8A78A]") + title + "[-]", left, 19, 320, true);
        SetRowLabel("EventTime",
                    Format("{0}/{1} ~ {2}/{3}   {4}", _start.Month(), _start.Day(), _end.AddDays(-1).Month(),
                           _end.AddDays(-1).Day(), WindowsText()),
                    left, -19, 320, true);
        SetRowLabel("BuffText", "", 176, 19, 300, false);
        SetRowLabel("BuffInfo",
                    UiManager::GetText("Ui_Event_HotTime_Reward_Buff_PM_1") + " · " +
                        UiManager::GetText("Ui_Event_HotTime_Reward_Buff_PM_2"),
                    176, -19, 300, false);
    } catch (const std::exception&) {
    }
}

}  // namespace vorlane
