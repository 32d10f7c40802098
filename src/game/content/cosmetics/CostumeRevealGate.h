#pragma once

namespace vorlane {

/// Hides costumes and companions until their reveal.
class CostumeRevealGate {
public:
    static bool IsImmortalParty(int partyKey);
    static bool CraftExcluded(int key);
    static int DisplayGrade(int key, int grade);
};

}  // namespace vorlane
