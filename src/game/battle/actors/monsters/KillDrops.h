#pragma once

#include <vector>

#include "engine/Node.h"

namespace vorlane {

namespace Tables {
struct Drops;
}

/// The items of one kill. It shows each as it is rolled, and grants the stackable ones together.
class KillDrops {
public:
    /// A boss's items are shown in the stage result, and any other's on the field and the HUD.
    KillDrops(Ref<Node> monsterNode, bool isBossKill) : monster(monsterNode), isBoss(isBossKill) {}

    /// Rolls every entry of a group. Equipment is granted at once.
    void Roll(const Tables::Drops& group);
    /// Grants the rest.
    void Grant() const;

private:
    struct Stacks {
        std::vector<int> keys;
        std::vector<int> counts;

        void Add(int key, int count);
    };

    void Add(int key, int count);
    void AddUseItem(int key, int count);
    void AddPiece(int key, int count);
    void AddMaterial(int key, int count);
    void AddJewel(int key, int count);
    static void AddEquipment(int key, int count);

    Ref<Node> monster;
    bool isBoss;
    Stacks materials;
    Stacks jewels;
    Stacks pieces;
    Stacks useItems;
};

/// Adds to what the hunting log will report of a goods or item key.
void TallyHunted(int key, std::int64_t amount);

}  // namespace vorlane
