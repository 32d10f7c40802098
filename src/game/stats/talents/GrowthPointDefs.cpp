#include "game/stats/talents/GrowthPointDefs.h"

#include <algorithm>

#include "base/Strings.h"
#include "game/foundation/tables/TextTables.h"
#include "game/stats/talents/GrowthPointGate.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

using Tree = GrowthPointDefs::Tree;

// The sevenths as the rows store them: the floats of 1.1428571 and 0.5714285, each one step below the float nearest
// to 8/7 or 4/7. Rest rewards and goblin timers are worked out from these.
constexpr float kEightSevenths = 1.1428571f;
constexpr float kFourSevenths = 0.5714285f;

constexpr GrowthPointDefs::Section kSections[] = {
    {Tree::Destroy, "UI_GP_TREE_DESTROY", "파괴", 1000}, {Tree::Iron, "UI_GP_TREE_IRON", "불굴", 1000},
    {Tree::Rest, "UI_GP_TREE_REST", "휴식", 1200},       {Tree::Hunt, "UI_GP_TREE_HUNT", "사냥", 1400},
    {Tree::Spirit, "UI_GP_TREE_SPIRIT", "정신", 1700},   {Tree::Luck, "UI_GP_TREE_LUCK", "행운", 2000},
    {Tree::Frenzy, "UI_GP_TREE_FRENZY", "광폭", 2300},   {Tree::Bond, "UI_GP_TREE_BOND", "교감", 2600},
    {Tree::Art, "UI_GP_TREE_ART", "비기", 2900},         {Tree::Execute, "UI_GP_TREE_EXECUTE", "처형", 3200},
    {Tree::Link, "UI_GP_TREE_LINK", "용병 연계", 3600},  {Tree::Transcend, "UI_GP_TREE_TRANSCEND", "초월", 4000},
};

constexpr GrowthPointDefs::Node kNodes[] = {
    {"destroy", Tree::Destroy, "파괴의 일격", "Vorlane 모든 피해량 +{0}%", 5, 1, 20, "st_g_001", 0.5f, 0, 10, 1500},
    {"iron", Tree::Iron, "강철 의지", "받는 모든 피해 -{0}%", 5, 1, 20, "st_g_003", 0.5f},
    {"rest_time", Tree::Rest, "긴 휴식", "휴식 보상 최대 시간 +{0}분", 20, 10, 8, "st_cha_s005", 30},
    {"rest_reward", Tree::Rest, "깊은 휴식", "휴식 보상량 +{0}%", 5, 2, 25, "st_cha_s006", kEightSevenths},
    {"hunt_elite", Tree::Hunt, "정예 사냥꾼", "Vorlane의 정예 대상 피해 +{0}%", 5, 1, 30, "st_cha_s010", 1},
    {"hunt_boss", Tree::Hunt, "보스 사냥꾼", "Vorlane의 보스 대상 피해 +{0}%", 10, 2, 30, "st_cha_s010", 1, 1600},
    {"spirit", Tree::Spirit, "흔들림 없는 정신", "상태이상 저항 +{0}%", 5, 1, 20, "st_cha_s009", 1},
    {"luck_drop", Tree::Luck, "전리품 감각", "장비 드랍률 +{0}%", 10, 2, 20, "st_cha_s008", 1},
    {"luck_loot", Tree::Luck, "약탈자", "보물 고블린 보상 +{0}%", 10, 2, 25, "st_cha_s008", 2},
    {"luck_reset", Tree::Luck, "재빠른 고블린", "보물 고블린 재등장 시간 -{0}%", 10, 2, 25, "st_cha_s008",
     kFourSevenths},
    {"frenzy", Tree::Frenzy, "광폭화", "폭주 중 Vorlane 피해 +{0}%", 20, 3, 20, "st_cha_frenzy", 1},
    {"bond_buff", Tree::Bond, "수호 본능", "펫 스킬 버프 효과 +{0}%", 20, 4, 20, "st_cha_s012", 1},
    {"art_skill", Tree::Art, "암흑 증폭", "Vorlane 스킬 피해 +{0}%", 20, 4, 30, "st_cha_s004", 1},
    {"exec_low", Tree::Execute, "처형자", "HP 30% 이하 적: Vorlane 피해 +{0}%", 20, 4, 30, "st_cha_s013", 1},
    {"exec_heal", Tree::Execute, "피의 갈증", "적 처치 시 최대 체력 {0}% 회복", 20, 3, 20, "st_cha_s005", 0.1f},
    {"exec_rage", Tree::Execute, "분노", "연속 처치 중첩당 Vorlane 피해 +{0}%", 30, 5, 20, "st_cha_s013", 0.1f},
    {"resonance", Tree::Link, "공명", "장착 용병 공격력 {0}% 공유", 30, 6, 50, "st_g_001", 0.3f},
    {"transcend", Tree::Transcend, "초월 파괴", "Vorlane 모든 피해량 +{0}%", 100, 5, 100, "st_g_001", 0.2f},
};

}  // namespace

std::string GrowthPointDefs::Node::nameKey() const {
    return "UI_GP_NODE_" + ToUpper(id);
}

std::string GrowthPointDefs::Node::effKey() const {
    return "UI_GP_EFF_" + ToUpper(id);
}

std::span<const GrowthPointDefs::Section> GrowthPointDefs::Sections() {
    return kSections;
}

std::span<const GrowthPointDefs::Node> GrowthPointDefs::Nodes() {
    return kNodes;
}

const GrowthPointDefs::Node* GrowthPointDefs::FindNode(std::string_view id) {
    const Node* found = std::ranges::find(kNodes, id, &Node::id);
    return found == std::end(kNodes) ? nullptr : found;
}

const GrowthPointDefs::Section* GrowthPointDefs::FindSection(Tree tree) {
    const Section* found = std::ranges::find(kSections, tree, &Section::tree);
    return found == std::end(kSections) ? nullptr : found;
}

bool GrowthPointDefs::IsEnabled() {
    return GrowthPointGate::Open;
}

int GrowthPointDefs::NodeUnlockLevel(const Node& node) {
    const Section* section = FindSection(node.tree);
    return std::max(section ? section->unlockLevel : 1, node.unlockLevel);
}

int GrowthPointDefs::EffectiveMaxRank(const Node& node, int level) {
    return node.capRank < 1 || level >= node.capUntilLevel ? node.maxRank : std::min(node.capRank, node.maxRank);
}

std::int64_t GrowthPointDefs::TotalPoints(int level) {
    return std::int64_t{POINTS_PER_LEVEL} * std::clamp(level, 0, MAX_LEVEL);
}

std::int64_t GrowthPointDefs::CostToRank(const Node& node, int rank) {
    const std::int64_t ranks = std::clamp(rank, 0, node.maxRank);
    return node.costPerRank * ranks * (ranks + 1) / 2 + ranks * node.costBase;
}

int GrowthPointDefs::RankFromInvested(const Node& node, std::int64_t invested, std::int64_t& intoRank, int& nextCost) {
    int rank = 0;
    while (rank < node.maxRank && invested >= CostToRank(node, rank + 1)) ++rank;

    const bool atTop = rank == node.maxRank;
    intoRank = atTop ? 0 : std::max<std::int64_t>(0, invested - CostToRank(node, rank));
    nextCost = atTop ? 0 : CostOf(node, rank + 1);
    return rank;
}

std::string GrowthPointDefs::Text(std::string_view key, std::string_view korean) {
    const std::string text = UiManager::Instance && Tables::TextKey::Get(key) ? UiManager::GetText(key) : "";
    return text.empty() ? std::string(korean) : text;
}

}  // namespace vorlane
