#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Ref.h"

namespace vorlane {

class Node;

namespace Tables {
struct CharacterProfile;
}

/// Holds back what ships in the tables before it may be shown: a costume and a wing until a fixed instant, and two
/// immortal companions until remote switches open them. It also has those two's special looks and costs.
class CostumeRevealGate {
public:
    static constexpr int GRIMVEIL_COSTUME = 810317;
    static constexpr int PHOENIX_WING_ITEM = 80536;
    static constexpr std::int64_t GRIMVEIL_REVEAL_UTC_MS = 1797174000000;  ///< 2026-12-13 15:00 UTC.
    static constexpr int XMAS_WING_BM = 800998;
    static constexpr int XMAS_ZR_BM = 800999;
    static constexpr int ZR_MILEAGE_BM = 800917;  ///< Gives way to XMAS_ZR_BM.

    static constexpr int VIVUZI = 109005;
    static constexpr int DODIDI = 209006;
    static constexpr int VIVUZI_SKILL = 1090051;
    static constexpr int VIVUZI_BM = 800992;
    static constexpr int DODIDI_BM = 800993;
    static constexpr int VIVUZI_CRAFT = 341010;
    static constexpr int DODIDI_CRAFT = 351010;
    static constexpr int IMMORTAL_DISPLAY_GRADE = 10;
    static constexpr const char* IMMORTAL_COLOR = "ff4d4d";
    static constexpr const char* IMMORTAL_CARD_BG = "cha_a_bg010";
    static constexpr int IMMORTAL_AWAKE_MAX = 9;
    static constexpr int IMMORTAL_AWAKE_PIECE_PER_STEP = 1;
    static constexpr int IMMORTAL_AWAKE_STONE_PER_STEP = 1;
    static constexpr int IMMORTAL_LV_COST_RANK = 10;

    // ---- By the trusted clock. Until it is trusted, nothing is revealed. ----

    static bool AfterXmasStart();
    static bool BeforeReveal(int costumeKey);
    static bool HideWingItem(int itemKey);
    /// A picture that an unrevealed costume unlocks, unless the player has it.
    static bool HideProfile(const Tables::CharacterProfile* profile);
    static bool XmasOnSale(int bmKey);
    static bool HideXmasBM(int bmKey);
    /// Whether the player has what a Christmas pack gives.
    static bool XmasOwned(int bmKey);

    // ---- The immortal companions' looks ----

    static bool IsImmortalParty(int partyKey) { return partyKey == VIVUZI || partyKey == DODIDI; }
    static int DisplayGrade(int partyKey, int grade);
    static std::string GradeName(int partyKey, int grade);
    /// The name of the sprite behind the card.
    static std::string CardBg(int partyKey, int grade);
    static void ApplyCardFrame(Ref<Node> frame, int partyKey);

    // ---- Their costs. `nextStep` is the awakening step to be reached. ----

    /// Whether the step has the special cost in pieces and stones.
    static bool ImmortalAwakeStep(int partyKey, int nextStep);
    static int AwakePiece(int partyKey, int nextStep, int tablePiece);
    static int AwakeStone(int partyKey, int nextStep);
    static int StoneHave();
    static bool CanAwaken(int partyKey, int nextStep, int pieceHave, int tablePiece);
    /// None for a step at the table's cost.
    static std::optional<std::string> AwakeLabel(int partyKey, int nextStep, int pieceHave);
    static std::string AwakeStoneSuffix(int partyKey, int nextStep);
    /// The progress of whichever is further behind, pieces or stones; -1 for a step at the table's cost.
    static float AwakeRatio(int partyKey, int nextStep, int pieceHave);
    /// The rank by which the level-up prices are looked up.
    static int LvCostRank(int partyKey, int grade, bool pet);

    // ---- Their remote switches ----

    /// Never a result of ordinary crafting.
    static bool CraftExcluded(int key) { return IsImmortalParty(key) || key == VIVUZI_SKILL; }
    static bool PartyBeforeReveal(int partyKey);
    static bool HideParty(int partyKey, bool isGet) { return !isGet && PartyBeforeReveal(partyKey); }
    static bool HidePartyCraft(int prodKey);
    static bool HidePartyBM(int bmKey);
    /// `desc`, followed by the product's own description if it is one of theirs.
    static std::string PartyBuyDesc(int bmKey, const std::string& desc);
};

}  // namespace vorlane
