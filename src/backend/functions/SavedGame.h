#pragma once

#include <optional>
#include <string>

#include "backend/services/Services.h"
#include "base/Json.h"

namespace vorlane::backend {

/// What the functions read of the save that a character last uploaded: the server judges a claim by the save, never
/// by what the call says.
class SavedGame {
public:
    /// The character's save, unpacked; none when there is none or it cannot be read.
    static std::optional<Json> Load(const Tree& tree, const std::string& cid);
    /// A text preference carried in the save, or empty.
    static std::string StringPref(const Json& save, const std::string& key);
};

/// The combat power that the summary of the character's last accepted save measured; 0 when it tells none.
std::int64_t SavedPower(const Tree& tree, const std::string& cid);
/// The most damage that a team of that power can deal to a boss in `seconds` of battle: the damage rate that the
/// power stands for at the least health, with room for lucky hits and buffs. A character whose save tells no power
/// counts as a new hero.
double MostDamage(std::int64_t power, double seconds);

/// A key that is safe as one step of a path and as part of a claim id: 1 to 64 ASCII letters, digits, "_" and "-".
bool IsPlainKey(const std::string& text);

/// A whole number from a tuning value, as the game reads one: text is parsed, reals are truncated, anything else is 0.
std::int64_t TuningWhole(const Json& value);

/// A reward mail in the character's server mailbox, under an id that makes a second copy impossible.
void SendRewardMail(Services& services, const std::string& cid, const std::string& mailId, const std::string& title,
                    const Json& items, std::int64_t now);

}  // namespace vorlane::backend
