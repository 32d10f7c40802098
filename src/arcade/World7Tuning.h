#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// `config/world7`: the seventh world's rules, as the game and the console's check both read them. Only a finite
/// number counts (no text and no boolean), brought within its bounds; `problems`, where given, gets a sentence for each
/// value that is left out or read as other than written, which the console refuses.
struct World7Tuning {
    static constexpr int FIRST_CHAPTER = 41;
    static constexpr int CHAPTERS = 7;
    static constexpr int ZONES_PER_CHAPTER = 200;
    static constexpr double GROWTH_MIN = 1;
    static constexpr double GROWTH_MAX = 100;
    static constexpr double HIGHEST_CURSE_RATE = 0.95;

    /// One value for each chapter of the world. Later chapters share the last one.
    struct PerChapter {
        constexpr explicit PerChapter(double all) { values.fill(all); }

        /// 1 before the world.
        double Of(int chapter) const {
            const int index = chapter - FIRST_CHAPTER;
            return index < 0 ? 1 : values.at(std::min(index, CHAPTERS - 1));
        }
        /// The product of all earlier chapters' values, and of this one's to the share of its zones that lie behind.
        double Compounded(int chapter, int zone) const {
            double exponent = 0;
            for (int earlier = FIRST_CHAPTER; earlier < chapter; ++earlier) exponent += std::log(Of(earlier));
            const double share = static_cast<double>(std::max(zone, 1) - 1) / ZONES_PER_CHAPTER;
            return std::exp(exponent + share * std::log(Of(chapter)));
        }

        std::array<double, CHAPTERS> values{};
    };

    /// The curse of the seventh world's monsters that slow the hero.
    struct Curse {
        bool enabled = true;
        double startChapter = 42;
        double baseRate = 0.2;
        double perChapter = 0.05;
        double capRate = 0.5;
        double takenMul = 2;
        std::set<int> keys{1300021, 1300022};  ///< Of the monsters that curse.
        double aimExtra = 6;                   ///< How much farther the hero walks for a curser.
    };

    bool enabled = true;
    double baseResist = 0.1;
    PerChapter growth{2.75};
    double atkBase = 1;
    PerChapter atkGrowth{1};
    double atkBoss = 1;
    PerChapter atkFinalBoss{1};
    PerChapter finalBossTaken{1};
    PerChapter finalBossEnrage{1};  ///< Multiplies the attack once in each period.
    double enragePeriod = 10;
    PerChapter lastStandPct{0};  ///< The share of health below which the last stand holds.
    PerChapter lastStandMul{1};
    Curse curse;
};
/// Starts from the defaults, so that a key which disappears returns to its own.
World7Tuning ReadWorld7(const Json& value, std::vector<std::string>* problems = nullptr);

}  // namespace vorlane
