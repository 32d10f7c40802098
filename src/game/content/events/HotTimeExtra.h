#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/DateTime.h"
#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class Json;
class Node;
class UIEvent;

/// Hot times that an operator adds to the daily ones, from config/hotTimeExtra: a range of local days, all day or in
/// daily windows. They give the evening window's buffs and no rewards of their own.
class HotTimeExtra {
public:
    static constexpr const char* FB_PATH = "config/hotTimeExtra";
    static constexpr float REFRESH_SEC = 1800;
    static constexpr float ROW_H = 84;

    static bool IsActive(const DateTime& now);
    /// Seconds left in the hot time running now, the daily and the extra windows chained; 0 when none runs.
    static int RemainSecNow();
    static std::string TitleKeyNow();
    static std::string HudDesc();
    static std::string WindowsText();
    /// Starts a read of the node, at most once every REFRESH_SEC.
    static void Refresh();
    /// Reads a value of the node; anything invalid leaves the extra hot time off.
    static void Apply(const Json& value);

    /// Shows, hides and fills the extra row under the hub's hot-time rows.
    static void RefreshEventRow(const Ref<UIEvent>& ui);
    static void SetRowLabel(const std::string& child, const std::string& text, float x, float y, float width,
                            bool left);
    static void FillBuffInfo(const Ref<Node>& slot, const std::string& ampm);

    /// The extra day range, for tests.
    static DateTime Start() { return _start; }
    static DateTime End() { return _end; }

private:
    static inline DateTime _start = DateTime::MaxValue();
    static inline DateTime _end = DateTime::MinValue();
    static inline bool _allDay = false;
    static inline std::vector<std::pair<int, int>> _windows;
    static inline bool _reading = false;
    static inline double _nextRead = -1;
    static inline std::string _titleKey;
    static inline Ref<Node> _row;
    static inline float _rowSrcH = 135;
    static inline const bool kKept =
        RunState::Keep(_start, _end, _allDay, _windows, _reading, _nextRead, _titleKey, _row, _rowSrcH);
};

}  // namespace vorlane
