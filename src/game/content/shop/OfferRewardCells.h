#pragma once

#include <vector>

#include "engine/Ref.h"

namespace vorlane {

class Grid;
class Node;

namespace Tables {
struct BM;
}

/// Fills an offer's grid with a cell for each item that its rewards give, in their order, once the cells that it
/// showed before are gone. Both windows that sell an offer show what it gives so.
void ShowOfferRewards(const Tables::BM& offer, Grid& grid, std::vector<Ref<Node>>& cells);

/// Takes the cells away.
void ClearOfferRewards(std::vector<Ref<Node>>& cells);

}  // namespace vorlane
