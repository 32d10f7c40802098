/*
 * Reads what the server needs from uploaded saves and operator tuning, and sends the reward mails
 * that follow from it. A save is unpacked and parsed afresh on each load, and its string
 * preferences are then looked up in the result. Input that cannot be read yields nothing, zero or
 * an empty text instead of an exception, so callers decide what to refuse. The power in a save's
 * summary can be turned into an upper bound on damage.
 */
#include "backend/functions/SavedGame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "backend/protocol/Values.h"
#include "base/Encoding.h"

namespace vorlane::backend {
namespace {

constexpr std::string_view kPackedPrefix = "GZ:";
// 32 MiB, handed to Gunzip as its limit, so that a small upload cannot unpack to an unbounded
// size.
constexpr std::size_t kMaxUnpackedBytes = std::size_t{32} << 20;
constexpr std::size_t kMaxPlainKey = 64;
constexpr std::int64_t kMailLifeMs = 30LL * 24 * 3600 * 1000;

/// The power of a new hero, for a character whose save tells none yet.
constexpr double kLeastPower = 10'000;
/// The power model's standing terms: power = kPowerMul * (kDamageShare * damage rate * health^0.1)^kPowerExponent.
constexpr double kPowerMul = 12.17;
constexpr double kPowerExponent = 0.93;
constexpr double kDamageShare = 0.0122;
/// Room above the rate that the power stands for: critical streaks, buffs and the boss's weaknesses.
constexpr double kDamageMargin = 10;

}  // namespace

std::optional<Json> SavedGame::Load(const Tree& tree, const std::string& cid) {
    const Json node = tree.Read(Path("saves") / cid);
    // The node is either the save's text itself or an object with the text under "payload"; both
    // may be packed.
    std::string text = node.IsText() ? node.AsText() : node["payload"].AsText();
    if (text.starts_with(kPackedPrefix)) {
        const std::optional<std::string> packed = Base64Decode(std::string_view(text).substr(kPackedPrefix.size()));
        std::optional<std::string> unpacked = packed ? Gunzip(*packed, kMaxUnpackedBytes) : std::nullopt;
        if (!unpacked) return std::nullopt;
        text = std::move(*unpacked);
    }
    std::optional<Json> save = Json::Parse(text);
    if (!save || !save->IsObject()) return std::nullopt;
    return save;
}

std::string SavedGame::StringPref(const Json& save, const std::string& key) {
    return save["strPrefs"][key].AsText();
}

// Reads the separate summary, not the payload. A missing, non-numeric or negative power gives 0,
// which MostDamage raises to its least power.
std::int64_t SavedPower(const Tree& tree, const std::string& cid) {
    const Json summary = Json::Parse(tree.Read(Path("saves") / cid / "summary").AsText()).value_or(Json());
    return std::max<std::int64_t>(0, summary["power"].IsNumber() ? summary["power"].AsInt64() : 0);
}

// Solves the power formula for the damage rate. A power of 10,000 gives (10,000 / 12.17)^(1 /
// 0.93) / 0.0122, about 111,600 a second, and the margin makes that about 1.1 million.
double MostDamage(std::int64_t power, double seconds) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(seconds > 0)) return 0;
    const double counted = std::max(kLeastPower, static_cast<double>(power));
    // At a health of one the power stands for its highest damage rate; a real hero's health only lowers it.
    const double rate = std::pow(counted / kPowerMul, 1 / kPowerExponent) / kDamageShare;
    // Keeps the bound finite where the product would be infinite.
    return std::min(rate * kDamageMargin * seconds, std::numeric_limits<double>::max());
}

bool IsPlainKey(const std::string& text) {
    if (text.empty() || text.size() > kMaxPlainKey) return false;
    return std::ranges::all_of(text, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Takes numbers and numeric texts alike, and gives 0 for the rest, which callers treat as unset.
// The whole text must be numeric: "12" gives 12, "12x" gives 0.
std::int64_t TuningWhole(const Json& value) {
    if (value.IsNumber()) return value.AsInt64();
    if (!value.IsText()) return 0;
    const std::string& text = value.AsText();
    std::int64_t whole = 0;
    if (const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
        error == std::errc() && end == text.data() + text.size()) {
        return whole;
    }
    // Reached by texts such as "2.9", which gives 2, and "1e3", which gives 1000. Whole numbers
    // are tried first because a double would lose digits above 2^53.
    double real = 0;
    if (const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), real);
        error == std::errc() && end == text.data() + text.size() && std::isfinite(real)) {
        return Json(std::trunc(real)).AsInt64();
    }
    return 0;
}

// The items are lines of "key" and "count", as the RewardLines functions build them. The mail id
// is also the document's name, so an id derived from a claim leads to one place in the mailbox.
void SendRewardMail(Services& services, const std::string& cid, const std::string& mailId, const std::string& title,
                    const Json& items, std::int64_t now) {
    const Json content = Json::Object(
        {{"list", Json::Array({Json::Object({{"key", title}, {"lang", "ALL"}, {"title", title}, {"content", ""}})})}});
    services.documents.Set(Path("mailbox") / cid / "mails" / mailId,
                           Json::Object({{"_id", mailId},
                                         {"type", "reward"},
                                         {"title", title},
                                         {"content", content},
                                         {"items", Json::Object({{"list", items}})},
                                         {"createdAt", MakeTime(now)},
                                         {"expireAt", MakeTime(now + kMailLifeMs)}}));
}

}  // namespace vorlane::backend
