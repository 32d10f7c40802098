/*
 * Keeps an object's members in the order they were added and finds them by key, in a linear search
 * while there are few and through a hash index of positions once there are more than twelve. Slot
 * extends or rebuilds the index as it adds a member.
 */
#include "base/JsonTable.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace vorlane {

Json* Json::Table::Find(std::string_view key) {
    JsonMember* member = FindMember(key);
    return member ? &member->value : nullptr;
}

Json& Json::Table::Slot(std::string_view key) {
    if (Json* existing = Find(key)) return *existing;

    members.push_back({std::string(key), Json()});
    // Without an index this holds at every insertion, so the thirteenth member builds one of
    // bit_ceil(39) = 64 buckets; the thirty-third, with 66 > 64, grows it to 128.
    if (members.size() * 2 > buckets.size()) {
        RebuildIndex();
    } else {
        BucketOf(members.back().key) = static_cast<std::uint32_t>(members.size() - 1);
    }
    return members.back().value;
}

bool Json::Table::Erase(std::string_view key) {
    const JsonMember* member = FindMember(key);
    if (!member) return false;
    members.erase(members.begin() + (member - members.data()));
    // Members behind the erased one have moved down by one, which makes their indexed positions
    // stale.
    RebuildIndex();
    return true;
}

JsonMember* Json::Table::FindMember(std::string_view key) {
    if (buckets.empty()) {
        const auto found = std::ranges::find(members, key, &JsonMember::key);
        return found == members.end() ? nullptr : &*found;
    }
    const std::uint32_t position = BucketOf(key);
    return position == kEmptyBucket ? nullptr : &members[position];
}

std::uint32_t& Json::Table::BucketOf(std::string_view key) {
    const std::size_t mask = buckets.size() - 1;
    std::size_t bucket = std::hash<std::string_view>()(key) & mask;
    while (buckets[bucket] != kEmptyBucket && members[buckets[bucket]].key != key) bucket = (bucket + 1) & mask;
    return buckets[bucket];
}

void Json::Table::RebuildIndex() {
    buckets.clear();
    if (members.size() <= kMaxUnindexed) return;

    buckets.resize(std::bit_ceil(members.size() * 3), kEmptyBucket);
    for (std::uint32_t position = 0; position < members.size(); ++position) {
        BucketOf(members[position].key) = position;
    }
}

}  // namespace vorlane
