// The ghosts of other raiders: who is shown, their profiles, and the squads built from the player's own model, in
// the raider's costume where the game has it, with their companions, tinted and named.

#include "game/modes/rift/CrystalGhosts.h"

#include <algorithm>
#include <cmath>

#include "art/effects/Effects.h"
#include "base/Format.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/FxPool.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/CostumeMaker.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/social/arena/RankingManager.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr std::size_t kSkillSlotsRead = 6;
constexpr float kHeadLift = 0.35f;
constexpr float kLeastHead = 0.8f;
// The height assumed for a model without renderers, whose top cannot be measured.
constexpr float kNoRendererHead = 1.5f;
constexpr int kNameFont = 18;

// Identifies one hit in the feed. Two hits by the same nick with the same timestamp count as one.
std::string RecordKey(const CrystalManager::FeedEntry& e) {
    return e.nick + "|" + std::to_string(e.ts);
}

// The gap in either direction, so a hit stamped slightly ahead of the local reading of the time
// still counts as fresh.
std::int64_t Distance(std::int64_t now, std::int64_t ts) {
    return now > ts ? now - ts : ts - now;
}

}  // namespace

float CrystalGhosts::GameSpeed() {
    return GameManager::Instance ? std::max(GameManager::Instance->m_gameSpeed, 0.5f) : 1.0f;
}

// A coolTime of 10 with a coolMul of 0.8 gives 8 at game speed 2.9. The divisor stops at 0.3, so
// at speed 0.5 the result is about 26.7 and not 46, and a coolTime below 2 counts as 2.
float CrystalGhosts::CooldownOf(int coolTime, float coolMul, float gs) {
    return coolMul * static_cast<float>(std::max(coolTime, 2)) / std::max(gs / 2.9f, 0.3f);
}

// The projectile covers 16 units a second at game speed 1.5, so a distance of 8 takes 0.5 seconds.
// The limits keep a point-blank shot visible and a far one from lagging. A gs taken from GameSpeed
// is at least 0.5, which keeps the divisor above zero.
float CrystalGhosts::FlightOf(float distance, float gs) {
    return std::clamp(distance / (gs * 16 / 1.5f), 0.12f, 0.8f);
}

// Chooses up to count hits, freshest first, and marks them as used. The marks outlive the call, so
// the same hit is not picked twice in a season, even if the picks of a prefetch are never shown.
std::vector<CrystalManager::FeedEntry> CrystalGhosts::PickEntries(const CrystalManager& cm, int count) {
    const Ref<AccountManager> account = AccountManager::Existing();
    const std::string me = account ? account->NickName : std::string();
    // A new season forgets the used hits, which also keeps the set from growing across seasons.
    if (const std::string sid = CrystalManager::SeasonIdNow(); sid != _usedSid) {
        _usedSid = sid;
        _usedRecords.clear();
    }
    const std::int64_t now = CrystalManager::NowMs();
    // Widened to 64 bits before the step to milliseconds, so that a long window cannot overflow an
    // int. The window is at least 10 seconds.
    const std::int64_t window = static_cast<std::int64_t>(std::max(CrystalManager::GhostWindowSec, 10)) * 1000;
    std::vector<CrystalManager::FeedEntry> candidates;
    for (const CrystalManager::FeedEntry& e : cm.FeedEntries) {
        if (e.nick.empty() || e.raw < 1 || e.nick == me || e.ts < 1 || Distance(now, e.ts) > window) continue;
        if (_usedRecords.contains(RecordKey(e))) continue;
        candidates.push_back(e);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [now](const auto& a, const auto& b) { return Distance(now, a.ts) < Distance(now, b.ts); });
    std::vector<CrystalManager::FeedEntry> taken;
    std::set<std::string> nicks;
    for (const CrystalManager::FeedEntry& e : candidates) {
        if (std::ssize(taken) >= count) break;
        // One squad a raider, from the freshest hit.
        if (!nicks.insert(e.nick).second) continue;
        taken.push_back(e);
        // Marked only when taken: the older hits of the same raider, skipped above, stay free for
        // a later pick.
        _usedRecords.insert(RecordKey(e));
    }
    return taken;
}

// Picks the raiders and starts loading their profiles ahead of the battle. An empty list is still
// stored, and Spawn tells it from no list at all: the empty one yields no ghosts, while a missing
// one makes Spawn prefetch for itself.
void CrystalGhosts::Prefetch(Ref<CrystalManager> cm) {
    _prepared.reset();
    if (!cm) return;
    const int n = std::clamp(CrystalManager::GhostCount, 0, static_cast<int>(ANGLES.size()));
    if (n < 1) return;
    std::vector<std::shared_ptr<Pick>> picks;
    for (const CrystalManager::FeedEntry& e : PickEntries(*cm, n))
        picks.push_back(std::make_shared<Pick>(Pick{e, nullptr, false}));
    _prepared = picks;
    _preparedAt = Time::Unscaled();
    for (const auto& pick : picks) FetchProfile(pick);
}

void CrystalGhosts::FetchProfile(const std::shared_ptr<Pick>& p) {
    const Ref<RankingManager> ranking = RankingManager::Instance;
    if (p->e.uid.empty() || !ranking || !ranking->IsReady()) {
        // When no profile can be asked for, the pick is finished at once; otherwise BuildWhenReady
        // would wait out its whole deadline for an answer that is not coming.
        p->done = true;
        return;
    }
    // The pick is shared: an answer after the battle fills a pick that nothing reads any more.
    ranking->FetchCanonicalProfile(p->e.uid, [p](std::shared_ptr<RankerInfo> info) {
        // The profile is stored before the pick is marked done, since BuildWhenReady builds as
        // soon as it sees the mark. A null answer also ends the wait, and the squad is then built
        // from the feed entry alone.
        p->prof = std::move(info);
        p->done = true;
        Warm(p->prof);
    });
}

// Requests the companion models under the same paths that AddCompanions uses. The results are
// dropped here: the calls are made for the loading they start. The paths must be kept the same in
// both methods.
void CrystalGhosts::Warm(const std::shared_ptr<RankerInfo>& info) {
    if (!info || !info->xprofile || !CrystalManager::GhostAllies) return;
    const auto& profile = *info->xprofile;
    if (profile.Mercenary && profile.Mercenary->MercenaryKey > 0) {
        if (const Tables::Party* row = Tables::Party::Get(profile.Mercenary->MercenaryKey)) {
            Resources::Template(Format("Model/Mercenary/{0}/{0}", row->Prefabs));
            LoadCompanionFx(row->Prefabs);
        }
    }
    if (profile.Pet && profile.Pet->PetKey >= 1) {
        if (const Tables::Party* row = Tables::Party::Get(profile.Pet->PetKey)) {
            Resources::Template(Format("Model/Pet/{0}", row->Prefabs));
        }
    }
}

std::vector<Ref<Node>> CrystalGhosts::LoadCompanionFx(const std::string& model) {
    // Indexed as a mercenary's list in battle, which its clips' events address.
    return art::Effects::ModelList("Mercenary", model);
}

Ref<CrystalGhosts> CrystalGhosts::Spawn(Ref<CrystalManager> cm, Ref<MonsterControl> boss) {
    if (!cm || !boss || !PlayerControl::Instance || !PlayerControl::Instance->listener) return nullptr;
    if (CrystalManager::GhostCount < 0 || std::min(CrystalManager::GhostCount, static_cast<int>(ANGLES.size())) <= 0) {
        return nullptr;
    }
    // Picks prepared too long ago are replaced, because their hits may have left the freshness
    // window.
    if (!_prepared || Time::Unscaled() - _preparedAt > PREPARED_LIFE_SEC) Prefetch(cm);
    if (!_prepared) return nullptr;
    if (_prepared->empty()) {
        _prepared.reset();
        return nullptr;
    }
    const Ref<Node> holder = Node::Create("CrystalGhosts");
    const Ref<CrystalGhosts> ghosts = holder->Add<CrystalGhosts>();
    // The picks move into the new node and the prepared slot is cleared, so one prefetch serves
    // one battle.
    ghosts->Begin(cm, boss, std::move(*_prepared));
    _prepared.reset();
    return ghosts;
}

// Freezes the layout at the start of the battle: the player's position, the ground height and the
// direction from the boss are read once here, so squads built some frames later still line up with
// one another after the player has moved.
void CrystalGhosts::Begin(Ref<CrystalManager> /*cm*/, Ref<MonsterControl> boss,
                          std::vector<std::shared_ptr<Pick>> picks) {
    _cam = CameraControl::Instance && CameraControl::Instance->MainCamera ? CameraControl::Instance->MainCamera
                                                                          : Camera::Main();
    _bossCtl = boss;
    _boss = boss->node;
    const Ref<PlayerControl> player = PlayerControl::Instance;
    const Vec3 p = player->node->Position();
    _playerStart = p;
    _groundY = p.y;
    const Vec3 b = _boss->Position();
    const Vec3 d{p.x - b.x, 0, p.z - b.z};
    const float square = d.x * d.x + d.z * d.z;
    // A unit vector on the ground from the boss to the player: with the boss at the origin and the
    // player at (3, 4) it is (0.6, 0.8). Closer than 0.1 units the direction is unreliable and the
    // division could blow up, so the x axis stands in.
    _baseDir = square > 0.01f ? d * (1 / std::sqrt(square)) : Vec3{1, 0, 0};
    // How far from the boss a ghost halts: both body radii plus 85% of the player's range. With 1,
    // 0.5 and a range of 4 that is 4.9.
    _stop = std::clamp(boss->GetDistanceBodyRenderer() + player->GetDistanceBodyRenderer() +
                           static_cast<float>(player->AttackRange) * 0.85f,
                       1.2f, 9.0f);
    const Ref<Node> hud = CharacterInfoTagManager::Instance
                              ? CharacterInfoTagManager::Instance->node
                              : (UiManager::Instance ? UiManager::Instance->node : nullptr);
    // The texts hang under the HUD and not under this node, which is why OnDestroy has to remove
    // them itself.
    if (hud) _texts = Theme::Group(hud, "CrystalGhostTexts");
    for (int i = 0; i < std::ssize(picks) && i < static_cast<int>(ANGLES.size()); ++i) {
        Start(BuildWhenReady(picks[i], i));
    }
}

// The pick is taken by value, so this coroutine shares its ownership across the frames it waits.
// After PROFILE_WAIT_SEC the squad is built without a profile, in the costume named by the feed
// and without companions.
Routine CrystalGhosts::BuildWhenReady(std::shared_ptr<Pick> pick, int index) {
    const double deadline = Time::Unscaled() + PROFILE_WAIT_SEC;
    while (!pick->done && Time::Unscaled() < deadline) co_await NextFrame();
    // Squads come on successive frames.
    for (int i = 0; i < index; ++i) co_await NextFrame();
    BuildSquad(*pick, index);
}

void CrystalGhosts::BuildSquad(const Pick& pick, int index) {
    const Ref<PlayerControl> player = PlayerControl::Instance;
    // Checked again because frames have passed since Begin, and the player or the boss may be gone
    // by now.
    if (!player || !player->listener || !_boss) return;
    const float g = GameSpeed();
    const Vec3 d = _baseDir;
    const Vec3 p0 = _playerStart;
    // Scales the player's speed by the game speed and by the length of the fixed step. A MoveSpeed
    // of 4 at game speed 1.5 with a step of 0.01 gives 4; a step of 0.02 halves that to 2, which
    // the lower limit lifts to 3.
    _moveSpeed =
        std::clamp(g * player->MoveSpeed() / 1.5f * (0.01f / std::max(Time::FixedDelta(), 0.005f)), 3.0f, 14.0f);

    Squad squad;
    squad.nick = pick.e.nick;
    squad.angle = ANGLES.at(static_cast<std::size_t>(index));
    squad.unitDmg = UnitDamageOf(pick.e.raw);
    const int s = static_cast<int>(_squads.size());
    // The vector holds a copy, so everything found out later is written through _squads[s] and not
    // through the local squad.
    _squads.push_back(squad);

    // The direction turned a quarter on the ground, for spreading squads sideways. Because d
    // points away from the boss, a positive depth lies behind the player's start: 0.6 for even
    // squads and 1.1 for odd ones.
    const Vec3 l{-d.z, 0, d.x};
    const float depth = static_cast<float>(index % 2) * 0.5f + 0.6f;
    const float lateral = LATERAL.at(static_cast<std::size_t>(index));
    const Vec3 h{p0.x + l.x * lateral + d.x * depth, _groundY, p0.z + l.z * lateral + d.z * depth};

    std::string costume = pick.e.costume;
    // The costume recorded with the hit comes first and the one in the profile second; "0" means
    // none.
    if (costume.empty() || costume == "0") {
        costume = pick.prof && pick.prof->xbase && pick.prof->xbase->Costume > 0
                      ? std::to_string(pick.prof->xbase->Costume)
                      : std::string("0");
    }
    Ref<Node> prefab;
    if (const Ref<CostumeMaker> maker = player->node->GetInChildren<CostumeMaker>(Search::All);
        maker && costume != "0" && maker->HaveCostume(costume)) {
        // Only a costume this player's CostumeMaker has can be shown. Otherwise the ghost is a
        // clone of the player's current model.
        prefab = maker->GetTemplate(costume);
    }
    const Ref<Node> own = player->listener->node;
    const Ref<Node> copy = (prefab ? prefab : own)->Clone(node);
    copy->SetName(Format("CrystalGhost_{0}", index));
    // The figure takes the player's world scale even when it is cloned from a costume template.
    // The returned pointer leads into _units and can dangle once another unit is added, so the
    // hero must be finished before AddCompanions runs.
    Unit* hero = AddUnit(copy, K_VORLANE, s, own->WorldScale(), h, d * -1.0f);
    if (hero == nullptr) return;
    hero->fx = player->listener->EffectList;
    hero->fxScale = player->EffectPoolTrans ? player->EffectPoolTrans->WorldScale().x : 1.0f;
    hero->atkSpeed = std::clamp(player->AttackSpeed(), 0.6f, 2.5f);
    if (pick.prof && pick.prof->xprofile) {
        const auto& profile = *pick.prof->xprofile;
        // A CoolRate of 0.3 leaves 0.7 of each cooldown. The reduction is capped at 0.8, so at
        // least a fifth remains, and a negative rate counts as no reduction.
        hero->coolMul = profile.CoolRate < 0 ? 1.0f : 1 - std::min(profile.CoolRate, 0.8f);
        const std::vector<int>* list = nullptr;
        if (const auto found = profile.SkillSet.find(profile.SkillSetNum); found != profile.SkillSet.end())
            list = &found->second;
        // A selected skill set that is missing or empty falls back to set 0; without that one too,
        // the hero has no skills.
        if ((list == nullptr || list->empty()) && profile.SkillSet.contains(0)) list = &profile.SkillSet.at(0);
        if (list != nullptr) {
            for (std::size_t i = 0; i < std::min(list->size(), kSkillSlotsRead); ++i) {
                const Tables::Skill* skill = (*list)[i] != 0 ? Tables::Skill::Get((*list)[i]) : nullptr;
                // Empty slots, unknown skills and skills without a clip are left out. The two
                // lists grow together, so one index fits both skills and clips.
                if (skill == nullptr || skill->SkillAnimation.empty() || skill->SkillAnimation.front().empty())
                    continue;
                hero->skills.push_back(skill);
                hero->clips.push_back(skill->SkillAnimation.front());
            }
        }
    }
    // One entry for each skill kept above, under the same index.
    hero->readyAt.assign(hero->skills.size(), 0.0f);
    _squads[s].vorlane = hero->id;

    // The name hangs above the model's top.
    float top = -1e9f;
    // Starts far below any real model, so that a value still under -1e8 afterwards shows that no
    // renderer was found.
    for (const Ref<Renderer>& r : copy->GetAllInChildren<Renderer>()) top = std::max(top, r->WorldBounds().Max().y);
    const float height = top > -1e8f ? std::max(top - _groundY, kLeastHead) : kNoRendererHead;
    const Ref<Node> head = copy->AddChild("Head");
    // With the ground at 0.1 and the model's top at 2.1 the height is 2.0 and the name sits at
    // 2.45. The head is a child of the copy, so it moves along with it.
    head->SetPosition({h.x, _groundY + height + kHeadLift, h.z});
    _squads[s].head = head;
    _squads[s].nameTxt = MakeText(CrystalManager::ShownName(pick.e.uid, pick.e.nick), kNameFont, NAME_COLOR);

    if (pick.prof && pick.prof->xprofile && CrystalManager::GhostAllies) AddCompanions(*pick.prof, s, h, d, l);
}

// Places the mercenary 1.6 units further from the boss than the hero and one unit to one side, and
// the pet 1.2 units back on the other side, so that the three do not overlap.
void CrystalGhosts::AddCompanions(const RankerInfo& prof, int s, Vec3 hero, Vec3 d, Vec3 l) {
    const auto& profile = *prof.xprofile;
    const Ref<Node> mercHolder = GameManager::Instance ? GameManager::Instance->MercenaryTrans : nullptr;
    const Ref<Node> petHolder = GameManager::Instance ? GameManager::Instance->PetTrans : nullptr;
    // Gives the size the model would have under the battle's own holder, axis by axis: a holder
    // scale of 2 and a model scale of 0.5 give 1. Without a holder the model's own scale is used.
    const auto allyScale = [](const Ref<Node>& prefab, const Ref<Node>& holder) {
        const Vec3 own = prefab->LocalScale();
        if (!holder) return own;
        const Vec3 world = holder->WorldScale();
        return Vec3{world.x * own.x, world.y * own.y, world.z * own.z};
    };
    const auto addSkill = [](Unit& u, const Tables::Party& row) {
        const Tables::Skill* skill = row.skill > 0 ? Tables::Skill::Get(row.skill) : nullptr;
        // The skill counts only if the model really has the clip "skill01". The ready times are
        // sized either way, so they match the skills even when there are none.
        if (skill != nullptr && u.anim && u.anim->HasClip("skill01")) {
            u.skills.push_back(skill);
            u.clips.emplace_back("skill01");
        }
        u.readyAt.assign(u.skills.size(), 0.0f);
    };
    if (profile.Mercenary && profile.Mercenary->MercenaryKey > 0) {
        if (const Tables::Party* row = Tables::Party::Get(profile.Mercenary->MercenaryKey)) {
            if (const Ref<Node> prefab = Resources::Template(Format("Model/Mercenary/{0}/{0}", row->Prefabs))) {
                const Ref<Node> copy = prefab->Clone(node);
                if (Unit* unit =
                        AddUnit(copy, K_MERC, s, allyScale(prefab, mercHolder), hero + d * 1.6f + l, d * -1.0f)) {
                    unit->fx = LoadCompanionFx(row->Prefabs);
                    unit->fxScale = mercHolder ? mercHolder->WorldScale().x : 1.0f;
                    unit->atkSpeed = std::clamp(row->AttackSpeed > 0 ? row->AttackSpeed : 1.0f, 0.5f, 2.5f);
                    addSkill(*unit, *row);
                }
            }
        }
    }
    // The mercenary has been dealt with by now, so the early returns from here on skip only the
    // pet.
    if (!profile.Pet || profile.Pet->PetKey < 1) return;
    const Tables::Party* row = Tables::Party::Get(profile.Pet->PetKey);
    if (row == nullptr) return;
    const Ref<Node> prefab = Resources::Template(Format("Model/Pet/{0}", row->Prefabs));
    if (!prefab) return;
    std::vector<Ref<Node>> fx;
    // Read from the template, because AddUnit strips the listener from the copy.
    if (const Ref<AniEventListener> listener = prefab->GetInChildren<AniEventListener>(Search::All))
        fx = listener->EffectList;
    const Ref<Node> copy = prefab->Clone(node);
    if (Unit* unit = AddUnit(copy, K_PET, s, allyScale(prefab, petHolder), hero + d * 1.2f - l, d * -1.0f)) {
        unit->fx = std::move(fx);
        unit->fxScale = petHolder ? petHolder->WorldScale().x : 1.0f;
        unit->atkSpeed = std::clamp(row->AttackSpeed > 0 ? row->AttackSpeed : 1.0f, 0.5f, 2.5f);
        addSkill(*unit, *row);
    }
}

// A list of what may stay: a new kind of component is removed from ghosts unless it is added here.
bool CrystalGhosts::IsGhostPart(const Component& part) {
    return dynamic_cast<const Renderer*>(&part) || dynamic_cast<const ClipPlayer*>(&part) ||
           dynamic_cast<const ParticleSystem*>(&part) || dynamic_cast<const Outline*>(&part);
}

// Turns a cloned model into a ghost: reparented, stripped of game behaviour, tinted and set on the
// ground. The pointer it returns is good only until the next call, because _units may then move
// its elements; keep the id to refer to a unit for longer.
CrystalGhosts::Unit* CrystalGhosts::AddUnit(Ref<Node> go, int kind, int squad, Vec3 scale, Vec3 pos, Vec3 forward) {
    go->SetParent(node, Keep::World);
    go->SetLocalScale(scale);
    go->SetActive(true);
    // A ghost fights nothing: no fighter behind its clips' events, no body and no hit box, nor any other behaviour of
    // the game. What stays is what draws it, its clips and its particles. The costume's own motion, such as a cape's
    // swing, goes with the rest, and with it its cost for thirty ghosts.
    for (const Ref<AniEventListener>& listener : go->GetAllInChildren<AniEventListener>(Search::All)) {
        listener->m_Object = nullptr;
        listener->SetEnabled(false);
    }
    // Some behaviours take what they made with them when they go, such as the mount its horse: those parts are gone
    // by the time the walk reaches them.
    for (const Ref<Component>& part : go->GetAllInChildren<Component>(Search::All)) {
        if (part && !IsGhostPart(*part.Get())) Destroy(part);
    }
    Unit unit;
    // The id is the unit's index in _units, so removing a single unit from the vector would make
    // later ids point at the wrong one.
    unit.id = static_cast<int>(_units.size());
    unit.kind = kind;
    unit.squad = squad;
    unit.go = go;
    unit.anim = go->Get<ClipPlayer>() ? go->Get<ClipPlayer>() : go->GetInChildren<ClipPlayer>(Search::All);
    // Must come after the walk above, which would destroy the actor, as IsGhostPart does not list
    // it. It sits on the clip player's node, beside the clips whose events it forwards.
    const Ref<CrystalGhostActor> actor = (unit.anim ? unit.anim->node : go)->Add<CrystalGhostActor>();
    actor->owner = this;
    actor->unitId = unit.id;
    // Only the figures take the ghosts' look. Their blob shadows stay plain, so that they join every other shadow in
    // one draw call instead of taking one each.
    for (const Ref<Renderer>& r : go->GetAllInChildren<Renderer>(Search::All)) {
        const MaterialPtr material = r->SharedMaterial();
        if (!material || r.As<BlobShadow>()) continue;
        // The look goes into each renderer's overrides and the shared material is only read, so
        // other models drawn with that material keep their colours. The two colour names serve
        // materials that call the base colour by either one.
        if (material->HasProperty("_BaseColor")) r->overrides.SetColor("_BaseColor", GHOST_TINT);
        if (material->HasProperty("_Color")) r->overrides.SetColor("_Color", GHOST_TINT);
        r->overrides.SetColor("_EmissionColor", GHOST_GLOW);
        r->overrides.SetFloat("_Rim", GHOST_RIM);
    }
    // The height passed in is ignored: each unit stands at the ground height taken in Begin.
    go->SetPosition({pos.x, _groundY, pos.z});
    go->SetRotation(Quat::Look(forward));
    _units.push_back(std::move(unit));
    return &_units.back();
}

// Pooled effects and projectiles go back to FxPool for reuse, while the texts are destroyed. The
// units need no step of their own, because AddUnit made them children of this node.
void CrystalGhosts::OnDestroy() {
    for (const Pop& pop : _pops) {
        if (pop.tm) pop.tm->node->Destroy();
    }
    for (const LiveFx& fx : _fx) {
        if (fx.go) FxPool::Return(fx.go);
    }
    for (const Proj& proj : _projs) {
        if (proj.go) FxPool::Return(proj.go);
    }
    if (_texts) _texts->Destroy();
    _pops.clear();
    _fx.clear();
    _projs.clear();
    _squads.clear();
    _units.clear();
}

void CrystalGhostActor::OnClipEvent(std::string_view event, int argument) {
    // Empty until AddUnit sets it, right after adding this component.
    if (!owner) return;
    // Names are matched exactly, including upper and lower case, and anything else is ignored.
    // Only "effect" and "SkillEffect" pass on the argument.
    if (event == "effect") return owner->OnEffect(unitId, argument);
    if (event == "attack") return owner->OnAttack(unitId);
    if (event == "Skill") return owner->OnSkill(unitId);
    if (event == "SkillEffect") return owner->OnSkillEffect(unitId, argument);
    if (event == "SkillTierAura") return owner->OnSkillAura(unitId);
    // The sound events stay silent.
}

}  // namespace vorlane
