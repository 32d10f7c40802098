#pragma once

namespace vorlane {

// The ranges of the item key space that tell companions and skills apart.

inline constexpr int kFirstMercenaryKey = 101000;
/// Pieces treat every lower party key as a mercenary's.
inline constexpr int kFirstPetKey = 201000;
inline constexpr int kFirstSkillKey = 1'000'000;
inline constexpr int kLastSkillKey = 1'999'999;

constexpr bool IsSkillKey(int key) {
    return key >= kFirstSkillKey && key <= kLastSkillKey;
}

}  // namespace vorlane
