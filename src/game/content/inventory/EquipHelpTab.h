#pragma once

#include "engine/Ref.h"

namespace vorlane {

class Node;

/// The bag's help page about equipment.
class EquipHelpTab {
public:
    /// The name of the button that opens it.
    static constexpr const char* TAB = "HelpTabOffImg";

    /// Opens the help if that is its button, and tells whether it was.
    static bool TryHandle(Ref<Node> toggle);
    static void Close();
};

}  // namespace vorlane
