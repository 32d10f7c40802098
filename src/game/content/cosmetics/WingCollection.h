#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arcade/EventTuning.h"
#include "base/Json.h"
#include "base/RunState.h"

namespace vorlane {

/// A timed event that rewards holding the angel, demon and dragon wings together, once, with diamonds by mail.
/// The event panel of the live events draws it and calls it.
class WingCollection {
public:
    static constexpr const char* FB_PATH = "config/wingCollection";
    static constexpr const char* FLAG = "Local_Wing3Complete";
    static constexpr const char* MAIL_ID = "wing3_complete";
    static constexpr float RETRY_SEC = 10.0F;
    static constexpr std::int64_t DIA_DEFAULT = WingCollectionTuning::DIA_DEFAULT;
    static constexpr std::int64_t DIA_MAX = WingCollectionTuning::DIA_MAX;
    static constexpr std::int64_t END_DEFAULT = WingCollectionTuning::END_DEFAULT;
    static constexpr std::int64_t MAX_UNIX_MS = WingCollectionTuning::MAX_UNIX_MS;
    static constexpr std::array<int, 3> SET = {80506, 80516, 80526};

    /// Follows the event's remote settings for the rest of the run.
    static void Boot();
    /// Applies the remote node's value; null or anything but a map gives the defaults.
    static void Apply(const Json& value);

    static std::vector<int> Set() { return {SET.begin(), SET.end()}; }
    static std::int64_t Dia() { return _dia; }
    static std::int64_t EndMs() { return _endMs; }
    static bool On() { return _on; }
    /// Whether a remote value has been applied.
    static bool Ready() { return _ready; }
    static bool Claimed();

    /// In battle, switched on, not past its end by the trusted clock.
    static bool Visible();
    /// Held with a count above 0, or worn.
    static bool Owns(int itemKey);
    static int OwnedCount();
    static bool Claimable();
    /// Mails the reward and answers the confirmation; nothing when it cannot be claimed.
    static std::optional<std::string> Claim();

    static std::string Name(int itemKey);
    /// Where each of the three wings is to be had.
    static std::string HowTo();

private:
    static inline bool _on = true;
    static inline std::int64_t _dia = DIA_DEFAULT;
    static inline std::int64_t _endMs = END_DEFAULT;
    static inline bool _ready = false;
    static inline const bool kRunKept = RunState::Keep(_on, _dia, _endMs, _ready);
};

}  // namespace vorlane
