#pragma once

#include <cstdint>

namespace vorlane {

/// A count of the changes to what the widgets' walk of the draw order read, for a screen that is painted again only
/// where something changed: each walk numbers the nodes it reads (`Node::MarkDrawn`), and a change of such a node, of
/// its placement, children, components or of what a component on it shows, moves the count on
/// (`Node::NoteDrawnChange`). A change that can alter any walk, as a new sorting order or root, moves it in any case.
/// While the count and the walk's number stand, a walk would read what the last one did.
class DrawnChanges {
public:
    /// The number that the walk under way marks its nodes with. Never 0, which no node is marked with.
    static std::uint32_t Walk() { return walk; }
    /// Starts a new walk: what the last one marked is no longer counted.
    static void BeginWalk() {
        if (++walk == 0) walk = 1;
    }
    static std::uint64_t Count() { return count; }
    /// A change that no one node holds.
    static void NoteAny() { ++count; }

    /// A count of the changes to what a widget painted by the walk under way paints: its text, picture or colours.
    static std::uint64_t Looks() { return looks; }
    static void NoteLook() { ++looks; }

private:
    friend class Node;
    static constinit inline std::uint32_t walk = 1;
    static constinit inline std::uint64_t count = 0;
    static constinit inline std::uint64_t looks = 0;
};

}  // namespace vorlane
