/*
 * Builds and joins paths out of keys. Keys are added through Append, which checks each one before
 * the vector changes, so a Path holds at most kMaxDepth keys that passed CheckKey. First copies
 * keys that were checked already and so skips that step.
 */
#include "backend/protocol/Path.h"

#include <algorithm>
#include <utility>

#include "backend/protocol/Refusal.h"
#include "base/Unicode.h"

namespace vorlane::backend {

Path::Path(std::string_view text) {
    if (text.starts_with('/')) text.remove_prefix(1);
    // One slash at each end is dropped, while an empty key between two is refused: "/a/b/" gives a
    // and b, "a//b" throws.
    while (!text.empty()) {
        const std::string_view key = text.substr(0, text.find('/'));
        Append(key);
        text.remove_prefix(std::min(key.size() + 1, text.size()));
    }
}

void Path::CheckKey(std::string_view key) {
    // The byte is unsigned because a signed char would make the bytes of non-ASCII UTF-8 negative,
    // hence less than a space and forbidden.
    const auto isForbidden = [](unsigned char byte) { return byte < ' ' || byte == 0x7F || byte == '/'; };
    if (key.empty() || key.size() > kMaxKeyBytes || key.starts_with('.') || key.starts_with('$') ||
        std::ranges::any_of(key, isForbidden) || !IsValidUtf8(key)) {
        throw Refusal::Invalid("a key is empty, too long or holds a forbidden character");
    }
}

Path Path::operator/(std::string_view key) const& {
    Path child = *this;
    child.Append(key);
    return child;
}

Path Path::operator/(std::string_view key) && {
    Append(key);
    return std::move(*this);
}

Path Path::Below(const Path& relative) const {
    Path descendant = *this;
    for (const std::string& key : relative.keys) descendant.Append(key);
    return descendant;
}

Path Path::First(size_t depth) const {
    Path ancestor;
    // Only the keys that it keeps: a save's path copied whole for each of its ancestors was most of a lookup.
    ancestor.keys.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(std::min(depth, keys.size())));
    return ancestor;
}

std::string Path::Text() const {
    std::string text;
    for (const std::string& key : keys) text.append(key).push_back('/');
    return text;
}

void Path::Append(std::string_view key) {
    CheckKey(key);
    if (keys.size() == kMaxDepth) throw Refusal::Invalid("the path is too deep");
    keys.emplace_back(key);
}

}  // namespace vorlane::backend
