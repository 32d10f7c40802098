#pragma once

#include <cstdint>

namespace vorlane {

/// A count of the changes of any node's own activity (`Node::SetActive`): while it stands, every node's `ActiveSelf`
/// is what it was, so an answer read from some nodes' activity may be kept.
class ActivityChanges {
public:
    static std::uint64_t Count() { return count; }

private:
    friend class Node;
    static constinit inline std::uint64_t count = 0;
};

}  // namespace vorlane
