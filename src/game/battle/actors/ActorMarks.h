#pragma once

#include <string_view>

#include "engine/Node.h"

namespace vorlane {

class ObjectControl;

/// The effects that are built into an actor and wait there, hidden, for their moment.
class ActorMarks {
public:
    /// A hidden copy of an effect template, under the template's name. A bare node stands in for a missing template.
    static Ref<Node> AddHidden(Ref<Node> parent, std::string_view effectPath, Vec3 position = {});
    /// Gives an actor of that height its `StunObject` and `CritObject`.
    static void AddStatusMarks(ObjectControl& actor, float height);
};

}  // namespace vorlane
