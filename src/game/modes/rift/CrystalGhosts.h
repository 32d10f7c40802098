#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Random.h"
#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/render/Color.h"
#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

class Camera;
class ClipPlayer;
class Label;
class MonsterControl;
struct RankerInfo;

namespace Tables {
struct Party;
struct Skill;
}  // namespace Tables

/// The ghost squads of other raiders who hit the same rift boss a short while ago: picked from the raid's feed,
/// built from their profiles beside the player, and shown fighting the boss. They touch no health, damage or save.
class CrystalGhosts : public Component {
public:
    static constexpr int K_VORLANE = 0, K_MERC = 1, K_PET = 2;
    static constexpr int ST_MOVE = 0, ST_ATK = 1, ST_SKILL = 2;
    static constexpr Color GHOST_TINT{0.72f, 0.86f, 1.0f, 1.0f};
    /// The tint alone barely shows on figures that are coloured at their corners, the hero's blue armour least of
    /// all: the ghosts also take a glow of that pale blue and a bright edge, so that they read as ghosts beside the
    /// player's own hero.
    static constexpr Color GHOST_GLOW{0.16f, 0.24f, 0.38f, 1.0f};
    static constexpr float GHOST_RIM = 0.9f;
    static constexpr Color NAME_COLOR{0.75f, 0.9f, 1.0f, 1.0f};
    static constexpr Color DMG_COLOR{1.0f, 0.93f, 0.6f, 1.0f};
    static constexpr float POP_LIFE = 0.75f;
    static constexpr int POP_MAX = 12;
    static constexpr float PROFILE_WAIT_SEC = 2;
    static constexpr std::array<float, 10> LATERAL{2.6f, -2.6f, 4.3f, -4.3f, 1.3f, -1.3f, 5.8f, -5.8f, 0.6f, -0.6f};
    static constexpr std::array<float, 10> ANGLES{55, -55, 110, -110, 160, -160, 25, -25, 85, -85};
    static constexpr double PREPARED_LIFE_SEC = 90;
    static constexpr int PILLAR_SKILL = 1090051;

    /// One raider to show, with the profile once it has come.
    struct Pick {
        CrystalManager::FeedEntry e;
        std::shared_ptr<RankerInfo> prof;
        bool done = false;
    };
    struct Unit {
        int id = 0;
        int kind = K_VORLANE;
        int squad = 0;
        Ref<Node> go;
        Ref<ClipPlayer> anim;
        std::vector<Ref<Node>> fx;
        float fxScale = 1;
        float atkSpeed = 1;
        std::vector<const Tables::Skill*> skills;
        std::vector<std::string> clips;
        std::vector<float> readyAt;
        int nextIdx = 0;
        float coolMul = 1;
        const Tables::Skill* casting = nullptr;
        int state = ST_MOVE;
        float stateEnd = 0;
        float nextSkillAt = 0;
        std::string curClip;
    };
    struct Squad {
        std::string nick;
        float angle = 0;
        std::int64_t unitDmg = 1;
        int vorlane = -1;
        Ref<Node> head;
        Ref<Label> nameTxt;
    };
    struct Pop {
        Ref<Label> tm;
        float t = 0;
        Vec3 from;
        bool live = false;
    };
    struct LiveFx {
        Ref<Node> go;
        float returnAt = 0;
    };
    struct Proj {
        Ref<Node> go;
        Vec3 from;
        float t = 0;
        float dur = 0.12f;
        Ref<Node> hitPrefab;
        float hitScale = 1;
    };

    /// Picks the raiders to show at the next spawn and starts fetching their profiles.
    static void Prefetch(Ref<CrystalManager> cm);
    /// A new set of squads building around `boss`, or none when there is nobody to show.
    static Ref<CrystalGhosts> Spawn(Ref<CrystalManager> cm, Ref<MonsterControl> boss);
    /// Up to `count` feed entries to show: each record once a season, each raider once, the freshest first.
    static std::vector<CrystalManager::FeedEntry> PickEntries(const CrystalManager& cm, int count);
    static void FetchProfile(const std::shared_ptr<Pick>& p);
    static void Warm(const std::shared_ptr<RankerInfo>& info);
    static std::vector<Ref<Node>> LoadCompanionFx(const std::string& model);
    static float GameSpeed();
    /// The hero's damage number of a recorded hit.
    static std::int64_t UnitDamageOf(std::int64_t raw) { return std::max<std::int64_t>(1, raw / 38); }
    /// The seconds until a skill may be cast again at a battle speed.
    static float CooldownOf(int coolTime, float coolMul, float gs);
    /// The flight time of a projectile over a distance at a battle speed.
    static float FlightOf(float distance, float gs);
    static bool FxAllowed();

    void Begin(Ref<CrystalManager> cm, Ref<MonsterControl> boss, std::vector<std::shared_ptr<Pick>> picks);
    void BuildSquad(const Pick& pick, int index);

    const std::vector<Squad>& Squads() const { return _squads; }
    const std::vector<Unit>& Units() const { return _units; }
    int PopCount() const { return static_cast<int>(_pops.size()); }
    int LiveEffects() const { return static_cast<int>(_fx.size() + _projs.size()); }

    // The models' events, from CrystalGhostActor.
    void OnEffect(int id, int type);
    void OnAttack(int id);
    void OnSkill(int id);
    void OnSkillEffect(int id, int type);
    void OnSkillAura(int id);

    /// Shows a squad's damage number, `mul` times its unit damage; nothing once twelve are up.
    void PopDamage(int s, float mul);
    /// What a ghost's model keeps of the copied one: what draws it, its clips and its particles.
    static bool IsGhostPart(const Component& part);
    /// Starts an effect's particles again from the beginning, unless the effect pool does that itself.
    static void EnsurePlaying(const Ref<Node>& go);
    /// Plays an effect within the ghosts' budget; none when it is refused.
    Ref<Node> PlayFx(Ref<Node> prefab, Vec3 pos, Quat rot, float scale, float simSpeed, bool lowPriority);

private:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

    Routine BuildWhenReady(std::shared_ptr<Pick> pick, int index);
    Unit* AddUnit(Ref<Node> go, int kind, int squad, Vec3 scale, Vec3 pos, Vec3 forward);
    void AddCompanions(const RankerInfo& prof, int s, Vec3 hero, Vec3 d, Vec3 l);
    Unit* UnitOf(int id);
    Vec3 SlotOf(const Unit& u) const;
    void FaceBoss(Unit& u);
    void EnterAttack(Unit& u, float gs);
    void Play(Unit& u, const std::string& clip, bool loop, float speed, bool cross);
    void TryCast(Unit& u, float now, float gs);
    void PlayVivuziPillar(Unit& u, const Tables::Skill& sk);
    Ref<Node> FindFx(const Unit& u, const std::string& name) const;
    void Launch(Unit& u, Ref<Node> trail, Ref<Node> hit);
    Vec3 AimPoint() const;
    void UpdateProjectiles(float dt);
    Pop* RentPop(int fontSize);
    Ref<Label> MakeText(const std::string& text, int fontSize, Color color);
    void PlaceText(const Ref<Label>& label, Vec3 world) const;

    std::vector<Squad> _squads;
    std::vector<Unit> _units;
    std::vector<Pop> _pops;
    std::vector<LiveFx> _fx;
    std::vector<Proj> _projs;
    Ref<Camera> _cam;
    Ref<MonsterControl> _bossCtl;
    Ref<Node> _boss;
    Ref<Node> _texts;
    Vec3 _baseDir{1, 0, 0};
    Vec3 _playerStart;
    float _groundY = 0;
    float _stop = 3;
    float _moveSpeed = 5;
    /// For show only: the game's own stream stays as it would be without the ghosts.
    RandomStream _rng{0x67686f7374ull};

    static inline std::optional<std::vector<std::shared_ptr<Pick>>> _prepared;
    static inline double _preparedAt = 0;
    static inline std::set<std::string> _usedRecords;
    static inline std::string _usedSid;
    static inline const bool kKept = RunState::Keep(_prepared, _preparedAt, _usedRecords, _usedSid);
};

/// Put on each ghost's model: its clips' events reach the ghosts instead of a fighter, and its sounds are silent.
class CrystalGhostActor : public Component {
public:
    Ref<CrystalGhosts> owner;
    int unitId = -1;

private:
    void OnClipEvent(std::string_view event, int argument) override;
};

}  // namespace vorlane
