#pragma once

namespace vorlane {

/// Hides costumes and companions until their reveal.
class CostumeRevealGate {
public:
    static bool IsImmortalParty(int partyKey);
    static bool CraftExcluded(int key);
};

}  // namespace vorlane
