// The lights that each map theme is seen in.

#include <algorithm>

#include "base/Strings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/battle/field/MapEdgeDressing.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/field/SnowFootprint.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

constexpr float kDaylight = 1.35F;
constexpr float kSpotIntensity = 150;
constexpr Color kSpotColor = Color::Hex(0xFFB586);

struct ThemeLight {
    std::string_view theme;
    Color color = Color::White;
    float intensity = kDaylight;
    bool shown = true;
    bool footprints = false;
    bool snowing = false;
};

// EntryFor tests a theme as a substring and takes the first hit, so an entry whose theme is
// contained in another's has to stand after it. A theme without an entry, such as RH_BG_009 here,
// gets the defaults: white at 1.35, shown, without snow or footprints.
constexpr ThemeLight kThemeLights[] = {
    {.theme = "RH_BG_002", .intensity = 1.4F, .footprints = true},
    {.theme = "RH_BG_003", .intensity = 1.4F},
    {.theme = "RH_BG_005", .color = Color::Hex(0x395967), .intensity = 2.3F},
    {.theme = "RH_BG_006", .color = Color::Hex(0xB0AE7E), .intensity = 1.66F},
    {.theme = "RH_BG_007", .shown = false, .footprints = true, .snowing = true},
    {.theme = "RH_BG_008"},
    {.theme = "RH_BG_011", .color = Color::Hex(0xB0AE7E), .intensity = 1.66F},
    {.theme = "RH_BG_012", .color = Color::Hex(0x4B5F72), .intensity = 1},
    {.theme = "RH_BG_013", .shown = false},
    {.theme = "RH_BG_014", .intensity = kDaylight * 0.7F},
};

struct ThemeSpot {
    std::string_view theme;
    Color color = kSpotColor;
    float intensity = kSpotIntensity;
    /// On white ground the light would only glare: it is narrow there, and shines on a costume alone.
    bool costumeOnly = false;
};

// Fields left out fall back to the constants above: RH_BG_008 keeps 150 with its own colour, while
// RH_BG_014 keeps the colour and shines at 150 * 0.5 = 75.
constexpr ThemeSpot kThemeSpots[] = {
    {.theme = "RH_BG_006", .color = Color::Hex(0x3BFF28), .intensity = 50},
    {.theme = "RH_BG_009", .color = Color::Hex(0x00668A), .intensity = 200},
    {.theme = "RH_BG_007", .costumeOnly = true},
    {.theme = "RH_BG_012", .costumeOnly = true},
    {.theme = "RH_BG_008", .color = Color::Hex(0xFF3D00)},
    {.theme = "RH_BG_011", .color = Color::Hex(0x3BFF28)},
    {.theme = "RH_BG_013", .color = Color::Hex(0xFF7500)},
    {.theme = "RH_BG_014", .intensity = kSpotIntensity * 0.5F},
};

/// The first entry whose theme the map's first piece names, or else the defaults.
template <class Entry, std::size_t Count>
Entry EntryFor(const Entry (&entries)[Count], std::span<const Ref<Node>> pieces) {
    if (pieces.empty()) return {};
    for (const Entry& entry : entries) {
        // Only the first piece is asked, with everything below it, so it stands for the whole map.
        if (MapManager::HasMapName(entry.theme, pieces.front())) return entry;
    }
    return {};
}

}  // namespace

// Also runs for an empty list, which gets the default light but leaves the snow and the footprints
// as they were.
void MapManager::SetLight(std::span<const Ref<Node>> mapList) {
    const ThemeLight light = EntryFor(kThemeLights, mapList);
    MapLight->color = light.color;
    MapLight->intensity = light.intensity;
    MapLight->node->SetActive(light.shown);
    if (CameraVolume) CameraVolume->tintOverride = !light.snowing;
    SetCharacterLight();

    if (!mapList.empty()) {
        if (UiManager::Instance && UiManager::Instance->SnowEffObj) {
            UiManager::Instance->SnowEffObj->SetActive(light.snowing);
        }
        // Off first, which wipes the prints of the last map.
        SnowFootprint::SetSnow(false);
        if (light.footprints) SnowFootprint::SetSnow(true);
    }
    MapEdgeDressing::Apply(mapList);
}

void MapManager::SetCharacterLight() {
    // Looks at MapList() and not at SetLight's argument, so currentMapData must already be the new
    // map when SetLight is called; SwitchMap sees to that.
    const ThemeSpot spot = EntryFor(kThemeSpots, MapList());
    // With Costume() at 0, a costumeOnly theme switches the light off altogether.
    const bool shown = !spot.costumeOnly || Appearance::Costume() != 0;
    CharacterLight->color = spot.color;
    CharacterLight->node->SetActive(shown);
    if (spot.costumeOnly && shown) {
        // The narrow cone, 50 degrees against 99.3 with a range of 10 against 150, has a fixed
        // intensity of 100 and does not use the entry's own.
        SetCharacterLightDetail(0, 50, 100, 10);
    } else {
        SetCharacterLightDetail(55.9F, 99.3F, spot.intensity, 150);
    }
}

void MapManager::SetCharacterLightDetail(float innerSpotAngle, float spotAngle, float intensity, float range) {
    CharacterLight->innerSpotAngle = innerSpotAngle;
    CharacterLight->spotAngle = spotAngle;
    CharacterLight->intensity = intensity;
    CharacterLight->range = range;
}

// Goes depth first and stops at the first match. A null node counts as no match.
bool MapManager::HasMapName(std::string_view mapName, Ref<Node> obj) {
    if (!obj) return false;
    return Contains(obj->Name(), mapName) ||
           std::ranges::any_of(obj->ChildrenInPlace(), [&](Node* child) { return HasMapName(mapName, child); });
}

}  // namespace vorlane
