#pragma once

#include <memory>
#include <vector>

#include "art/figures/FigureList.h"
#include "art/figures/Rig.h"
#include "engine/animation/Clip.h"

namespace vorlane::art {

using ClipSet = std::vector<std::shared_ptr<const Clip>>;

/// The clips that a `moves` recipe lists, with the events that the battle acts on: "atk" hits or launches its missile
/// at each strike of its motion, and a clip whose name begins with "skill" casts at the first.
/// Figures that move alike share one set; `rig` must last as long as the process.
const ClipSet& ClipsOf(const RecipeBook& book, const Recipe& moves, const Rig& rig, const FigureEntry& figure);

}  // namespace vorlane::art
