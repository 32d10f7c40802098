#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// The members of a JSON object. A small one is searched in order; a large one gains a hash index.
class Json::Table {
public:
    const std::vector<JsonMember>& Members() const { return members; }
    Json* Find(std::string_view key);
    Json& Slot(std::string_view key);
    bool Erase(std::string_view key);
    void Reserve(std::size_t count) { members.reserve(count); }

private:
    static constexpr std::size_t kMaxUnindexed = 12;
    static constexpr std::uint32_t kEmptyBucket = UINT32_MAX;

    JsonMember* FindMember(std::string_view key);
    /// The bucket that holds the key, or the empty one where it belongs.
    std::uint32_t& BucketOf(std::string_view key);
    void RebuildIndex();

    std::vector<JsonMember> members;
    /// Positions in `members`: open addressing, a power of two in size, at most half full.
    std::vector<std::uint32_t> buckets;
};

}  // namespace vorlane
