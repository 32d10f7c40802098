#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::backend {

/// The checked address of a node, a collection or a document. Making a bad one throws a Refusal.
class Path {
public:
    static constexpr size_t kMaxDepth = 16;
    static constexpr size_t kMaxKeyBytes = 128;

    /// The root.
    Path() = default;
    /// Keys between slashes; slashes at the ends are ignored.
    explicit Path(std::string_view text);

    /// A key is short, printable UTF-8 without a slash, and begins with neither '.' nor '$'.
    static void CheckKey(std::string_view key);

    /// The path of one child. `key` is a single key, so nothing in it can lead elsewhere.
    Path operator/(std::string_view key) const&;
    /// The same of a path that is going anyway: `a / b / c` then copies the keys once.
    Path operator/(std::string_view key) &&;
    Path Below(const Path& relative) const;
    /// The ancestor made of the first `depth` keys.
    Path First(size_t depth) const;

    std::span<const std::string> Keys() const { return keys; }
    size_t Depth() const { return keys.size(); }
    /// Each key followed by a slash, so that a node's text begins with its ancestors'.
    std::string Text() const;

private:
    void Append(std::string_view key);

    std::vector<std::string> keys;
};

}  // namespace vorlane::backend
