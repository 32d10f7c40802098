/*
 * Lets one actor stand for a whole row of breakable boxes in the corridor. SetDestroyObject lays
 * out the boxes and fills the health; hits then pass a range check, go through the base class and
 * end in AnswerHit. A broken box is moved ahead, the actor jumps to the next one and its health is
 * refilled, until the HUD's clear count reaches the goal. The explosion has a node of its own, so
 * it can stay at the wreck while the actor has already moved on.
 */
#include "game/battle/actors/DestroyObjectControl.h"

#include <algorithm>

#include "art/effects/Effects.h"
#include "engine/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/actors/ActorMarks.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/ui/UiManager.h"
#include "widgets/Slider.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

constexpr int kBoxRow = 9411002;
constexpr float kBoxYaw = 90;
/// How far a broken box moves ahead, to come round again.
constexpr float kCorridorLoop = 100;
constexpr std::int64_t kMaxValue = 9'000'000'000'000'000'000;

// After an explosion the gauge stays with the wreck, and is then gone for a moment.
constexpr float kGaugeLingerSeconds = 0.5f;
constexpr float kGaugeHiddenSeconds = 0.3f;

/// Each level of the dungeon adds a percentage of the base.
std::int64_t Grown(const Tables::Monster* row, int Tables::Monster::* base, float Tables::MonsterIncrease::* percent) {
    // Without a row the value is 1, the same lower bound that ClampToLong keeps, so health is
    // never 0 at the start.
    if (!row) return 1;
    const Tables::Dungeon* dungeon = GameManager::Instance->CurrentDungeonTb;
    const Tables::MonsterIncrease* increase = Tables::MonsterIncrease::Get(row->MonsterIncreases);
    double value = row->*base;
    if (dungeon && increase) {
        // With MonsterLvIncrease 2, offset 3 and MonsterLv 10 the level is 16; at 5 percent a
        // level, a base of 1000 grows by 800 to 1800.
        const double level = static_cast<double>(dungeon->MonsterLvIncrease) * MonsterManager::Instance->offset +
                             static_cast<double>(dungeon->MonsterLv);
        value += level * increase->*percent * 0.01 * value;
    }
    return DestroyObjectControl::ClampToLong(value);
}

/// How far an attacker's skill reaches; below 0 for one that cannot hurt a box.
float SkillReach(Ref<ObjectControl> attacker, int skillNum) {
    // Minus infinity fails the comparison at every distance, whereas 0 would still let an attacker
    // hit at distance 0.
    constexpr float kNever = -std::numeric_limits<float>::infinity();
    if (attacker->ObjectType == OBJ_TYPE::PLAYER) {
        const PlayerControl& hero = *PlayerControl::Instance;
        const bool isSlot = skillNum >= 0 && skillNum < ObjectControl::kSkillSlots;
        const Tables::Skill* skill = isSlot ? hero.Skills[skillNum] : hero.SlottedSkill(skillNum);
        return skill ? static_cast<float>(skill->SkillRange) : kNever;
    }
    // Among the other attackers only a mercenary has a reach here; a pet's skill ends at kNever.
    const Tables::Party* party = attacker->ObjectType == OBJ_TYPE::MERCENARY ? attacker->PartyRow() : nullptr;
    const Tables::Skill* skill = party ? Tables::Skill::Get(party->skill) : nullptr;
    return skill ? MercSkillScale::RangeF(attacker, skill) : kNever;
}

}  // namespace

Ref<DestroyObjectControl> DestroyObjectControl::Make(Ref<Node> parent) {
    const Ref<DestroyObjectControl> box = Node::Create("DestroyObject", parent)->Add<DestroyObjectControl>();
    box->ObjectType = OBJ_TYPE::DESTROYOBJ;
    box->node->SetActive(false);

    // A sibling of the box and not its child: it must not move along with the actor, and with the
    // same parent the local positions of both can be copied directly.
    box->effectObj = Node::Create("DestroyEffect", parent);
    box->explosionEffect = ActorMarks::AddHidden(box->effectObj, art::Effects::kChestExplosion)->Get<ParticleSystem>();
    return box;
}

void DestroyObjectControl::OnCreate() {
    // The first box created keeps the role; a later one does not replace it.
    if (!Instance) Instance = this;
}

void DestroyObjectControl::SetDestroyObject() {
    m_isDead = false;
    // No box is broken yet. From -1 the first step in ResetDestroyObject lands on index 0.
    indexClearedBox = -1;
    // Must be set before SetState, whose health and defence are grown from this row.
    character = Tables::Monster::Get(kBoxRow);
    SetBoxsObj();
    SetState();
    CharacterInfoTagManager::Instance->SetCharInfoTag(this, TAG_TYPE::HP_GAUGE);
    if (!boxsObj.empty()) node->SetLocalPosition(boxsObj.front()->Position());
}

void DestroyObjectControl::SetBoxsObj() {
    const std::span<const Ref<Node>> pieces = MapManager::Instance->MapList();
    if (!pieces.empty()) {
        const Ref<Node> boxParent = pieces.front()->Parent();
        const auto isOnThisMap = [&](const Ref<Node>& box) { return box && box->Parent() == boxParent; };
        // The boxes are reused while their number and their parent still fit the map; after a
        // change of map all of them are replaced.
        if (boxsObj.size() != pieces.size() || !std::ranges::all_of(boxsObj, isOnThisMap)) {
            // The exchange empties the list before the old boxes are destroyed, so the loop below
            // spawns a full set.
            for (const Ref<Node>& box : std::exchange(boxsObj, {})) Destroy(box);
            while (boxsObj.size() < pieces.size()) {
                boxsObj.push_back(Resources::Spawn(STR_PATH_PIECE, boxParent));
                boxsObj.back()->SetLocalEulerAngles({0, kBoxYaw, 0});
            }
        }
    }

    float z = 0;
    for (const Ref<Node>& box : boxsObj) {
        box->SetActive(true);
        box->SetLocalPosition({0, 0, z});
        z += gapMapSize;
    }
    MapManager::Instance->SetObjOnMapList(boxsObj);
}

void DestroyObjectControl::SetState() {
    defense = GetDefense();
    maxHP = GetHP();
    HealthPoint = maxHP;
}

std::int64_t DestroyObjectControl::GetHP() const {
    return Grown(character, &Tables::Monster::HealthPoint, &Tables::MonsterIncrease::HealthPointIncrease);
}

std::int64_t DestroyObjectControl::GetDefense() const {
    return Grown(character, &Tables::Monster::DefencePoint, &Tables::MonsterIncrease::DefencePointIncrease);
}

std::int64_t DestroyObjectControl::ClampToLong(double v) {
    // Keeps the result between 1 and a limit slightly below the 64-bit maximum of about 9.22e18.
    return Clamp<std::int64_t>(TruncToInt64(v), 1, kMaxValue);
}

double DestroyObjectControl::StatOf(STAT stat) {
    if (stat == STAT::HP) return static_cast<double>(maxHP);
    return stat == STAT::DEFENSE ? static_cast<double>(defense) : 0;
}

bool DestroyObjectControl::CanAttack(Ref<ObjectControl> attacker, int skillNum) {
    if (!attacker || !attacker->IsAlly()) return false;
    const float reach =
        skillNum == kNormalHit ? static_cast<float>(attacker->AttackRange) : SkillReach(attacker, skillNum);
    return attacker->GetTargetDistance(this) <= reach;
}

/// Missiles that were aimed at the last box must not hurt the next one, far down the corridor.
bool DestroyObjectControl::AcceptsHit(Ref<ObjectControl> attacker, int skillNum) {
    return !BattleState::IsOver() && CanAttack(attacker, skillNum);
}

void DestroyObjectControl::SetDamage(Ref<ObjectControl> attacker) {
    if (!AcceptsHit(attacker, kNormalHit)) return;
    // Has to come before AnswerHit, which may move the node to the next box; the explosion belongs
    // at the one just hit. A refused hit returns earlier and so leaves a running effect alone.
    MoveExplosionHere();
    ObjectControl::SetDamage(attacker);
    AnswerHit();
}

void DestroyObjectControl::SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) {
    if (!AcceptsHit(attacker, skillNum)) return;
    MoveExplosionHere();
    ObjectControl::SetSkillDamage(attacker, skillNum);
    AnswerHit();
}

void DestroyObjectControl::MoveExplosionHere() {
    effectObj->SetLocalPosition(node->LocalPosition());
    if (explosionEffect) explosionEffect->Stop();
}

void DestroyObjectControl::AnswerHit() {
    ShowHealth();
    // A box breaks at 1 health, not at 0.
    if (HealthPoint <= 1) SetClearBox();
}

void DestroyObjectControl::ShowHealth() const {
    const float share = maxHP < 1 ? 0 : static_cast<float>(HealthPoint) / static_cast<float>(maxHP);
    if (const auto bar = UiManager::Instance->DestoryModeSlider) bar->SetValue(share);
}

void DestroyObjectControl::SetClearBox() {
    UiManager& hud = *UiManager::Instance;
    // An explosion still waiting from the previous box would otherwise reset the gauge in the
    // middle of the new one.
    explosionEffectCoroutine.Stop();
    CameraControl::Instance->PlayQuake();
    hud.SetClearCount(hud.DestroyModeCurrentDestroyTxt, STR_KEY_CLEAR);
    // The first piece stays until the party has left it well behind.
    if (hud.ClearCount > 1) MapManager::Instance->ResetMapPiece();
    ResetDestroyObject();
    // After the last box there is no explosion routine and no refill, so the health stays at its
    // broken value.
    if (hud.ClearCount >= hud.stageClearCount) return;

    explosionEffectCoroutine = Start(Explode());
    SetState();
    ShowHealth();
}

void DestroyObjectControl::ResetDestroyObject() {
    if (boxsObj.empty()) return;
    const auto after = [this](int index) { return (index + 1) % static_cast<int>(boxsObj.size()); };
    // With three boxes, the first break moves box 0 ahead and puts the actor at box 1. The third
    // moves box 2 and returns the actor to box 0, which by then stands farther down the corridor.
    indexClearedBox = after(indexClearedBox);
    Node& broken = *boxsObj[indexClearedBox];
    broken.SetLocalPosition({0, 0, broken.LocalPosition().z + kCorridorLoop});
    node->SetPosition(boxsObj[after(indexClearedBox)]->Position());
}

Routine DestroyObjectControl::Explode() {
    if (tagControl.hpGaugeTag) tagControl.hpGaugeTag->targetForPosition = effectObj;
    if (explosionEffect) {
        explosionEffect->node->SetActive(true);
        explosionEffect->Play();
    }
    // The gauge tag can be gone after a wait, so it is tested again each time.
    co_await Seconds(kGaugeLingerSeconds);

    // A tween of no duration hides the gauge at once.
    if (tagControl.hpGaugeTag) TweenAlpha::Begin(tagControl.hpGaugeTag->gaugeObj, 0, 0);
    co_await Seconds(kGaugeHiddenSeconds);

    if (tagControl.hpGaugeTag) tagControl.hpGaugeTag->targetForPosition = nullptr;
    if (CharacterInfoTagManager::Instance) CharacterInfoTagManager::Instance->SetCharInfoTag(this, TAG_TYPE::HP_GAUGE);
    // SetState has already refilled the health for the next box, so the gauge returns full, 0.8
    // seconds after the break.
    if (tagControl.hpGaugeTag) tagControl.hpGaugeTag->SetGauge(1);
}

}  // namespace vorlane
