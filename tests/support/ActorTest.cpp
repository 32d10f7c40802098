/*
 * Builds the small battle field that actor tests run on. The constructor puts dormant managers in
 * the global instances and routes random draws to the test's dice, and the destructor detaches
 * them. Actors then get a model with clips through SetUpActor, while the row helpers fill table
 * rows with defaults and return them by reference, for a test to adjust before it plays.
 */
#include "support/ActorTest.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/field/MonsterManager.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

/// On a hidden node, so that none of its hooks run.
template <class T>
Ref<T> Dormant(const std::string& name = "Dormant") {
    const Ref<Node> holder = Node::Create("Dormant");
    // Hidden before the child is added, so that the new component never has an active parent.
    holder->SetActive(false);
    return holder->AddChild<T>(name);
}

void AddClip(ClipPlayer& player, const std::string& name, Wrap wrap, const std::string& event = {}) {
    Clip clip{.name = name, .wrap = wrap};
    // Without an event name the clip sends nothing, as with idle, move and dead.
    if (!event.empty()) clip.events.push_back({.time = 0.5f, .name = event});
    player.AddClip(std::make_shared<Clip>(clip));
}

template <class T>
T TakeFront(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    // Copied before pop_front, which would leave a reference to the element dangling.
    const T front = queue.front();
    queue.pop_front();
    return front;
}

}  // namespace

int LoadedDice::Range(int min, int /*max*/) {
    // A queued integer is returned as it is, not fitted to the range, so a test queues values that
    // the draw could give.
    return TakeFront(integers, min);
}

float LoadedDice::Range(float min, float max) {
    // Between 2 and 6, a queued 0.25 gives 2 + 4 * 0.25 = 3, and an empty queue gives the middle,
    // 4.
    return static_cast<float>(min + (static_cast<double>(max) - min) * TakeFront(fractions, 0.5f));
}

ActorTest::ActorTest() {
    Account();
    GameManager::Instance = Dormant<GameManager>();
    // Session() dereferences GameManager::Instance, so the instance has to be set first.
    Session().m_gameSpeed = ObjectControl::kStandardGameSpeed;
    Session().EffectTrans = Node::Create("Effects");
    UiManager::Instance = Dormant<UiManager>();
    UiManager::Instance->isEnd = false;
    MonsterManager::Instance = Dormant<MonsterManager>();
    Random::SetStream(&dice);
}

ActorTest::~ActorTest() {
    // Members are destroyed after this body, so the stream is taken back while the dice still
    // exist. Later draws would otherwise go through a dangling pointer.
    Random::SetStream(nullptr);
}

void ActorTest::SetUpActor(Ref<ObjectControl> actor, OBJ_TYPE type, Vec3 position) {
    const Ref<ClipPlayer> player = actor->node->AddChild<ClipPlayer>("Model");
    AddClip(*player, "idle", Wrap::Loop);
    AddClip(*player, "move", Wrap::Loop);
    AddClip(*player, "dead", Wrap::Hold);
    AddClip(*player, "atk", Wrap::Once, "attack");
    AddClip(*player, "skill01", Wrap::Once, "Skill");
    player->Play("idle");

    actor->node->SetLocalPosition(position);
    actor->ObjectType = type;
    // The model is bound before Init runs, and health is set after it, so that an actor starts
    // with 1000 whatever Init assigned.
    actor->BindModel(AniEventListener::AttachTo(player->node));
    actor->Init();
    actor->HealthPoint = 1000;
}

Ref<Dummy<PlayerControl>> ActorTest::Hero(Vec3 position) {
    const auto hero = Actor<PlayerControl>(OBJ_TYPE::PLAYER, position);
    // A second hero takes the place of the first as the instance.
    PlayerControl::Instance = hero;
    return hero;
}

Ref<Dummy<MonsterControl>> ActorTest::Monster(Vec3 position, OBJ_TYPE type) {
    const auto monster = Actor<MonsterControl>(type, position);
    MonsterManager::Instance->MonsterList.push_back(monster);
    return monster;
}

Tables::BuffData& ActorTest::BuffRow(int key, BUFF_STAT stat) {
    Tables::BuffData& row = Tables::BuffData::data().Put(key);
    row.targetType = ToInt(BUFF_TARGET_TYPE::ALLY_ONE);
    row.targetMonRank = ToInt(BUFF_TARGET_MONSTER::ALL);
    row.durationType = ToInt(BUFF_DURATIONTYPE::TIME);
    row.chanceActivation = 1;
    row.retentionTime = 10;
    row.valueType = 1;
    // Both lists start with the same single stat. StatusRow later replaces only targetStat, so its
    // referenceStat stays ATTACK.
    row.referenceStat = row.targetStat = {ToInt(stat)};
    return row;
}

Tables::BuffData& ActorTest::StatusRow(int key, ITEM_OPTION status) {
    Tables::BuffData& row = BuffRow(key, BUFF_STAT::ATTACK);
    row.targetType = ToInt(BUFF_TARGET_TYPE::ENEMY_ALL);
    row.Buff_List = {ToInt(status)};
    row.targetStat = {ToInt(BUFF_STAT::HP_CURRENT)};
    return row;
}

Tables::Skill& ActorTest::GiveSkill(Ref<ObjectControl> caster, int key, SKILL_TYPE type) {
    Tables::Skill& row = Tables::Skill::data().Put(key);
    row.SkillType = ToInt(type);
    row.SkillRange = 10;
    row.DamageCoefficient = 1;
    row.SkillAnimation = {"skill01"};
    // The caster holds a pointer to the row itself, so changes made through the returned reference
    // reach the skill. Another call replaces the first slot.
    caster->Skills[0] = &row;
    caster->currentSkillIndex = key;
    return row;
}

void ActorTest::GiveEffect(Ref<ObjectControl> actor, EFFECT_OBJ slot, const std::string& name) {
    const Ref<ParticleSystem> effect = Dormant<ParticleSystem>(name);
    effect->duration = 2;
    // Sized for every slot first, because at() throws beyond the end. Effects given earlier keep
    // their places.
    actor->listener->EffectList.resize(ToInt(EFFECT_OBJ::MAX));
    actor->listener->EffectList.at(ToInt(slot)) = effect->node;
}

}  // namespace vorlane
