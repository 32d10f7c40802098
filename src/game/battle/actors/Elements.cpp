#include "game/battle/actors/Elements.h"

namespace vorlane {
namespace {

constexpr int kElementCount = 7;

// clang-format off
/// By the skill's element, then the monster's.
constexpr float kDamageFactors[kElementCount][kElementCount] = {
    // none fire  water earth wind  light dark
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.2f, 1.2f},  // none
    {1.1f, 1.0f, 0.7f, 0.9f, 1.5f, 0.9f, 1.1f},  // fire
    {1.1f, 1.5f, 1.0f, 0.7f, 0.9f, 1.1f, 0.9f},  // water
    {1.1f, 0.9f, 1.5f, 1.0f, 0.7f, 0.9f, 1.1f},  // earth
    {1.1f, 0.7f, 0.9f, 1.5f, 1.0f, 1.1f, 0.9f},  // wind
    {1.0f, 0.9f, 1.1f, 0.9f, 1.1f, 1.0f, 1.5f},  // light
    {1.0f, 1.1f, 0.9f, 1.1f, 0.9f, 1.5f, 1.0f},  // dark
};
// clang-format on

constexpr float kBreakSame = 0.1f;
constexpr float kBreakNeutral = 0.25f;
constexpr float kBreakOpposite = 0.5f;

bool IsElement(PROPERTY_TYPE element) {
    return element >= PROPERTY_TYPE::NONE && element <= PROPERTY_TYPE::DARK;
}

/// Fire and water, earth and wind, light and dark are numbered in pairs.
PROPERTY_TYPE OppositeOf(PROPERTY_TYPE element) {
    const int number = ToInt(element);
    return static_cast<PROPERTY_TYPE>(number % 2 == 1 ? number + 1 : number - 1);
}

}  // namespace

float Elements::DamageFactor(PROPERTY_TYPE skill, PROPERTY_TYPE monster) {
    return IsElement(skill) && IsElement(monster) ? kDamageFactors[ToInt(skill)][ToInt(monster)] : 1;
}

float Elements::BreakFactor(PROPERTY_TYPE skill, PROPERTY_TYPE boss) {
    if (!IsElement(boss)) return 0;
    if (boss == PROPERTY_TYPE::NONE) return kBreakNeutral;
    if (skill == boss) return kBreakSame;
    return skill == OppositeOf(boss) ? kBreakOpposite : kBreakNeutral;
}

}  // namespace vorlane
