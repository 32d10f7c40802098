#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

/// Counts, per character, what the player gains and spends in the immortal content, in total and by the route
/// on which it happened. The counts travel with the cloud save and never decide a rule.
class ImmortalStats {
public:
    static constexpr const char* PREF_KEY = "Local_ImmortalStats";

    // Metrics.
    static constexpr const char* STONE_GET = "stone_get";
    static constexpr const char* STONE_USE = "stone_use";
    static constexpr const char* EQUIP_GET = "equip_get";
    static constexpr const char* EQUIP_CRAFT_TRY = "equip_craft_try";
    static constexpr const char* EQUIP_CRAFT_OK = "equip_craft_ok";
    static constexpr const char* MERC_GET = "merc_get";
    static constexpr const char* MERC_PIECE = "merc_piece";
    static constexpr const char* MERC_CRAFT_TRY = "merc_craft_try";
    static constexpr const char* MERC_CRAFT_OK = "merc_craft_ok";
    static constexpr const char* PET_GET = "pet_get";
    static constexpr const char* PET_PIECE = "pet_piece";
    static constexpr const char* PET_CRAFT_TRY = "pet_craft_try";
    static constexpr const char* PET_CRAFT_OK = "pet_craft_ok";

    /// The route under which every count is added as well.
    static constexpr const char* TOTAL = "_";
    /// The route of a count for which none is known.
    static constexpr const char* ETC = "etc";

    /// Keeps a route current for as long as it lives. Scopes nest.
    class [[nodiscard]] RouteScope {
    public:
        explicit RouteScope(std::string_view route);
        RouteScope(const RouteScope&) = delete;
        RouteScope& operator=(const RouteScope&) = delete;
        ~RouteScope();

    private:
        std::string previous;
    };

    /// `const auto route = ImmortalStats::Route("summon");` around a grant. A route is 1 to 32 ASCII letters,
    /// digits, '_' and '-'; any other leaves the current one in place.
    static RouteScope Route(std::string_view route) { return RouteScope(route); }

    /// Adds to a metric, under `route` if that is valid, else under the current route.
    static void Add(std::string_view metric, std::int64_t n, std::string_view route = {});

    // Told of every gain; each counts only the immortal ones.
    static void OnMaterialAdded(int materialKey, std::int64_t n);
    static void OnEquipAdded(int itemKey, std::int64_t n);
    static void OnPartyAdded(int partyKey, bool wasOwned, int count);

    static std::int64_t Get(std::string_view metric, std::string_view route = TOTAL);

    /// Writes changed counts to their preference, unless the character has changed since.
    static void Flush();
    /// Forgets the counts in memory, unsaved ones included.
    static void Invalidate();

    /// The device's counts as JSON, to be handed to MergeAfterRestore.
    static std::string CaptureBeforeRestore();
    /// Raises each restored count to the captured one, so that a restore lowers none.
    static void MergeAfterRestore(std::string_view localRaw);
};

}  // namespace vorlane
