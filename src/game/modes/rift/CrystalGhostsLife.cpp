// The ghosts on the field: they walk to their places around the rift boss, attack and cast in turn, play their
// effects within a budget of their own, fire at the boss and show the damage of the hit they replay.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/settings/UISetting.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/actors/visuals/VivuziPillarField.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/FxPool.h"
#include "game/battle/field/MonsterManager.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalGhosts.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// A walking ghost starts to attack within this flat distance of its slot, but goes back to walking
// only beyond kLeaveSlot. The gap between the two stops it from flipping between states while the
// slot drifts a little with the boss or with _stop.
constexpr float kArrive = 0.3f;
constexpr float kLeaveSlot = 1.4f;
/// How near a ghost's turn must be to the boss's direction, as the two rotations' dot product, to count as facing it.
constexpr float kFacing = 0.99999f;
constexpr float kFxPoolTtl = 8;
constexpr float kPopRise = 1.1f;
constexpr int kPopFont = 20;
constexpr int kBigPopFont = 26;
constexpr float kAimLift = 1.5f;

// Distance on the ground plane; height is ignored, so a difference in y never keeps a ghost from
// arriving.
float Flat(Vec3 a, Vec3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

const std::string* First(const std::vector<std::string>& names) {
    return names.empty() ? nullptr : &names.front();
}

}  // namespace

// PlayFx asks this for each effect, so a changed setting or sleep mode takes hold with the next
// one. A missing UiManager counts as awake.
bool CrystalGhosts::FxAllowed() {
    if (CrystalManager::GhostFxMax < 1 || !UISetting::canPlayEffect) return false;
    return !(UiManager::Instance && UiManager::Instance->IsSleepMode);
}

// The id is the index into _units. The result points into that vector, so it must not be held
// across anything that adds units. A unit whose node is gone gives null, which the event handlers
// take as nothing to do.
CrystalGhosts::Unit* CrystalGhosts::UnitOf(int id) {
    if (id < 0 || id >= std::ssize(_units) || !_units[id].go) return nullptr;
    return &_units[id];
}

// Turns _baseDir about the vertical axis by the squad's angle and goes _stop out from the boss.
// With _baseDir (1,0,0), an angle of 90, _stop 3 and the boss at the origin, v is (0,0,-1) and the
// K_VORLANE slot lies at x 0, z -3. The K_MERC slot is then at x -1.4, z -5.6 and the K_PET slot
// at x 1.4, z -4.9: both behind, one to each side. _boss must be set.
Vec3 CrystalGhosts::SlotOf(const Unit& u) const {
    const Vec3 d = _baseDir;
    const float a = _squads.at(static_cast<std::size_t>(u.squad)).angle * 3.14159265f / 180;
    const Vec3 v{d.x * std::cos(a) + d.z * std::sin(a), 0, -d.x * std::sin(a) + d.z * std::cos(a)};
    const Vec3 r{v.z, 0, -v.x};
    const Vec3 b = _boss->Position();
    const Vec3 k{b.x + v.x * _stop, _groundY, b.z + v.z * _stop};
    if (u.kind == K_MERC) return k + v * 2.6f + r * 1.4f;
    if (u.kind == K_PET) return k + v * 1.9f - r * 1.4f;
    return k;
}

void CrystalGhosts::FaceBoss(Unit& u) {
    const Vec3 at = u.go->Position();
    const Vec3 b = _boss->Position();
    const Vec3 v{b.x - at.x, 0, b.z - at.z};
    // Standing almost on the boss leaves no usable direction to look in, so the turn is kept.
    if (v.x * v.x + v.z * v.z <= 0.0001f) return;
    const Quat facing = u.go->Rotation();
    // A quaternion and its negative are the same turn, hence the absolute value of the dot product
    // below. The threshold of 0.99999 leaves about half a degree of error.
    const Quat wanted = Quat::Look(v);
    // A ghost that already faces the boss is left as it is: turning it would place its whole skeleton anew.
    if (std::abs(Quat::Dot(facing, wanted)) >= kFacing) return;
    // Each call closes 40 percent of the remaining angle: 90 degrees off becomes 54, then about
    // 32.
    u.go->SetRotation(Quat::Slerp(facing, wanted, 0.4f));
}

// Made to be called every frame: the speed is refreshed each time, so a change of battle speed
// reaches a clip already running, while the clip itself is not restarted. A clip the model lacks
// leaves the current one playing and curClip unchanged.
void CrystalGhosts::Play(Unit& u, const std::string& clip, bool loop, float speed, bool cross) {
    ClipState* state = u.anim ? u.anim->State(clip) : nullptr;
    if (!state) return;
    state->speed = speed;
    if (u.curClip == clip && u.anim->IsPlaying(clip)) return;
    state->wrap = loop ? Wrap::Loop : Wrap::Once;
    if (cross) {
        u.anim->CrossFade(clip, 0.12f);
    } else {
        u.anim->StopAll();
        u.anim->Play(clip);
    }
    u.curClip = clip;
}

void CrystalGhosts::EnterAttack(Unit& u, float gs) {
    u.state = ST_ATK;
    Play(u, "atk", true, u.atkSpeed * gs, false);
}

// Casts at most one skill, searching round-robin from nextIdx. The vectors skills, clips and
// readyAt run in parallel and must have the same length. When nothing is ready, nextSkillAt stays
// as it is, so the search repeats on the next frame.
void CrystalGhosts::TryCast(Unit& u, float now, float gs) {
    if (u.skills.empty() || now < u.nextSkillAt || !u.anim) return;
    const int n = static_cast<int>(u.skills.size());
    for (int i = 0; i < n; ++i) {
        const int k = (i + u.nextIdx) % n;
        if (now < u.readyAt[k]) continue;
        if (!u.anim->HasClip(u.clips[k])) {
            // A clip the model lacks is never tried again.
            u.readyAt[k] = std::numeric_limits<float>::max();
            continue;
        }
        u.casting = u.skills[k];
        // This may equal n; the modulo above wraps it. With three skills, casting index 2 stores 3
        // and the next search runs 0, 1, 2.
        u.nextIdx = k + 1;
        u.state = ST_SKILL;
        u.readyAt[k] = now + CooldownOf(u.skills[k]->CoolTime, u.coolMul, gs);
        const float s = std::max(gs / 1.5f, 0.3f);
        // The cast lasts as long as its clip at speed s, within 0.3 to 4 seconds. At gs 3, s is 2
        // and a 2 second clip holds the state for 1 second; a 10 second clip is cut off at 4.
        u.stateEnd = now + std::clamp(u.anim->Length(u.clips[k]) / s, 0.3f, 4.0f);
        Play(u, u.clips[k], false, s, true);
        return;
    }
}

void CrystalGhosts::OnFrame() {
    if (!_boss || !_bossCtl) return;
    const auto now = static_cast<float>(Time::Now());
    const float dt = Time::Delta();
    const float g = GameSpeed();
    if (const Ref<PlayerControl> player = PlayerControl::Instance;
        player && player->m_ObjectState == OBJ_STATE::ATTACK) {
        // While the player attacks, the ring of slots eases toward the player's own distance from
        // the boss, 15 percent a frame: from 3 toward 5, the first step gives 3.3. Since SlotOf
        // builds on _stop, all squads shift together.
        _stop += (std::clamp(Flat(player->node->Position(), _boss->Position()), 1.2f, 9.0f) - _stop) * 0.15f;
    }
    const bool bossAlive = !_bossCtl->m_isDead;
    for (Unit& u : _units) {
        if (!u.go) continue;
        const Vec3 slot = SlotOf(u);
        const Vec3 at = u.go->Position();
        const float r = Flat(at, slot);
        switch (u.state) {
            case ST_MOVE:
                if (r > kArrive) {
                    // Capped at r so the ghost cannot overshoot its slot. The division by r below
                    // is sound because r is above kArrive here.
                    const float step = std::min(r, dt * _moveSpeed);
                    const Vec3 dir{(slot.x - at.x) / r, 0, (slot.z - at.z) / r};
                    u.go->SetPosition({at.x + dir.x * step, at.y, at.z + dir.z * step});
                    u.go->SetRotation(Quat::Slerp(u.go->Rotation(), Quat::Look(dir), 0.35f));
                    Play(u, "move", true, g / 1.5f, true);
                } else {
                    // The random wait keeps ghosts that arrive together from casting in the same
                    // instant.
                    u.nextSkillAt = now + _rng.Range(0.2f, 0.7f);
                    EnterAttack(u, g);
                }
                break;
            case ST_ATK:
                if (r <= kLeaveSlot && bossAlive) {
                    FaceBoss(u);
                    Play(u, "atk", true, g * u.atkSpeed, false);
                    TryCast(u, now, g);
                } else if (!bossAlive) {
                    // The state stays ST_ATK while the boss is dead, so attacking resumes by
                    // itself once m_isDead is false again.
                    Play(u, "idle", true, g / 1.5f, true);
                } else {
                    u.state = ST_MOVE;
                }
                break;
            case ST_SKILL:
                // A cast runs to stateEnd even if the slot moves away or the boss dies; distance
                // is looked at again only back in ST_ATK.
                FaceBoss(u);
                if (now >= u.stateEnd) {
                    // With casting null, skill events that arrive late from the clip are ignored
                    // by the OnSkill handlers.
                    u.casting = nullptr;
                    u.nextSkillAt = now + _rng.Range(0.35f, 0.8f);
                    EnterAttack(u, g);
                }
                break;
            default: break;
        }
    }
    UpdateProjectiles(dt);
    // Runs backwards so that erasing does not skip an entry. An effect whose node is already gone
    // is dropped without being returned to the pool.
    for (int i = static_cast<int>(_fx.size()) - 1; i >= 0; --i) {
        if (_fx[i].go && now < _fx[i].returnAt) continue;
        if (_fx[i].go) FxPool::Return(_fx[i].go);
        _fx.erase(_fx.begin() + i);
    }
}

void CrystalGhosts::OnLateFrame() {
    if (!_cam) _cam = Camera::Main();
    for (const Squad& squad : _squads) {
        if (squad.nameTxt && squad.head) PlaceText(squad.nameTxt, squad.head->Position());
    }
    const float dt = Time::Delta();
    for (int i = static_cast<int>(_pops.size()) - 1; i >= 0; --i) {
        Pop& pop = _pops[i];
        if (!pop.live) continue;
        if (!pop.tm) {
            _pops.erase(_pops.begin() + i);
            continue;
        }
        pop.t += dt;
        // Share of the lifetime used up. After 0.375 of 0.75 seconds e is 0.5: the number has
        // risen 0.55 and its alpha is 0.75, so most of the fading falls in the second half.
        const float e = pop.t / POP_LIFE;
        if (e >= 1) {
            // The label is only hidden and its entry kept, so that RentPop can hand it out again.
            pop.live = false;
            pop.tm->node->SetActive(false);
            continue;
        }
        PlaceText(pop.tm, pop.from + Vec3{0, kPopRise * e, 0});
        pop.tm->SetAlpha(1 - e * e);
    }
}

Ref<Label> CrystalGhosts::MakeText(const std::string& text, int fontSize, Color color) {
    if (!_texts) return nullptr;
    const Ref<Label> label = Theme::Body(_texts, "GhostTxt", "", {0, 0, 240, 32}).Font(fontSize).Lines(1).Literal();
    label->SetText(text);
    label->SetColor(color);
    return label;
}

void CrystalGhosts::PlaceText(const Ref<Label>& label, Vec3 world) const {
    if (!_cam || !label) return;
    const Vec3 viewport = _cam->WorldToViewport(world);
    const bool seen = viewport.z >= 0;
    const Vec3 at = label->node->Parent()->PointToLocal(UiScreen::FromViewport({viewport.x, viewport.y}));
    label->node->SetLocalPosition({at.x, at.y, 0});
    if (!seen) label->SetAlpha(0);
}

// Reuses a finished entry before making a label, and never grows past POP_MAX. The entry comes
// back not live; PopDamage fills it in and starts it. The pointer is into _pops, so use it before
// renting another.
CrystalGhosts::Pop* CrystalGhosts::RentPop(int fontSize) {
    for (Pop& pop : _pops) {
        if (!pop.live && pop.tm) {
            pop.tm->SetFontSize(fontSize);
            return &pop;
        }
    }
    if (std::ssize(_pops) >= POP_MAX) return nullptr;
    const Ref<Label> label = MakeText("", fontSize, DMG_COLOR);
    if (!label) return nullptr;
    label->node->SetActive(false);
    _pops.push_back(Pop{label, 0, {}, false});
    return &_pops.back();
}

void CrystalGhosts::PopDamage(int s, float mul) {
    if (s < 0 || s >= std::ssize(_squads) || !_squads[s].head) return;
    // A unit damage of 1000 with mul 3 shows between 2100 and 3900. The cast truncates, so a unit
    // damage of 1 with mul 1 often gives 0 and then shows nothing.
    const auto v = static_cast<std::int64_t>(_rng.Range(0.7f, 1.3f) * static_cast<float>(_squads[s].unitDmg) * mul);
    if (v < 1) return;
    Pop* pop = RentPop(mul > 1.5f ? kBigPopFont : kPopFont);
    if (pop == nullptr) return;
    pop->tm->SetText(Utility::ToPowerString(v));
    pop->tm->SetColor(DMG_COLOR);
    // The start point is fixed here, so the number rises from where the hit happened and does not
    // follow the ghost. The sideways scatter keeps successive numbers from covering each other.
    pop->from = _squads[s].head->Position() + Vec3{_rng.Range(-0.3f, 0.3f), 0.15f, 0};
    pop->t = 0;
    pop->live = true;
    pop->tm->node->SetActive(true);
    PlaceText(pop->tm, pop->from);
}

Ref<Node> CrystalGhosts::PlayFx(Ref<Node> prefab, Vec3 pos, Quat rot, float scale, float simSpeed, bool lowPriority) {
    // Projectiles count toward the budget too. Low priority effects stop at half of it: with a
    // maximum of 10 they are refused from 5 live ones on, the others from 10.
    const int n = LiveEffects();
    if (!prefab || !FxAllowed() || n >= CrystalManager::GhostFxMax) return nullptr;
    if (lowPriority && n >= CrystalManager::GhostFxMax / 2) return nullptr;
    const Ref<Node> obj = FxPool::Get(prefab, kFxPoolTtl);
    if (!obj) return nullptr;
    obj->SetPosition(pos);
    obj->SetRotation(rot);
    // Scaled from the prefab, not from the pooled object, whose scale may be left over from an
    // earlier use.
    obj->SetLocalScale(prefab->LocalScale() * std::max(scale, 0.1f));
    FxBudget::ApplyLod(obj);
    float longest = 0;
    for (const Ref<ParticleSystem>& ps : obj->GetAllInChildren<ParticleSystem>(Search::All)) {
        ps->simulationSpeed = std::max(simSpeed, 0.3f);
        longest = std::max(longest, ps->duration);
    }
    // OnFrame returns the effect at this time. One without particle systems has a longest of 0 and
    // stays for 0.6 seconds.
    _fx.push_back({obj, static_cast<float>(Time::Now()) + std::clamp(longest, 0.6f, 5.0f)});
    return obj;
}

// Gives the template from the unit's own list, not a playing copy. An empty name or "0" means no
// effect; the null result can go straight to PlayFx, which refuses it.
Ref<Node> CrystalGhosts::FindFx(const Unit& u, const std::string& name) const {
    if (u.fx.empty() || name.empty() || name == "0") return nullptr;
    for (const Ref<Node>& fx : u.fx) {
        if (fx && fx->Name() == name) return fx;
    }
    return nullptr;
}

Vec3 CrystalGhosts::AimPoint() const {
    return _boss->Position() + Vec3{0, kAimLift, 0};
}

void CrystalGhosts::Launch(Unit& u, Ref<Node> trail, Ref<Node> hit) {
    if (!_boss) return;
    const float g = GameSpeed();
    const Vec3 from = u.go->Position() + Vec3{0, 1, 0};
    const Vec3 aim = AimPoint();
    // PlayFx also lists the effect in _fx. Left there, it would count twice in LiveEffects and
    // could go back to the pool in mid-flight.
    const Ref<Node> obj = PlayFx(trail, from, Quat::Look(aim - from), u.fxScale, g / 1.5f, false);
    // The projectile takes its effect back itself.
    if (obj) std::erase_if(_fx, [&](const LiveFx& fx) { return fx.go == obj; });
    const Vec3 gap = aim - from;
    const float distance = std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z);
    // Added even when the trail was refused: the flight is then unseen, but the hit effect is
    // still tried on arrival.
    _projs.push_back(Proj{obj, from, 0, FlightOf(distance, g), hit, u.fxScale});
}

void CrystalGhosts::UpdateProjectiles(float dt) {
    for (int i = static_cast<int>(_projs.size()) - 1; i >= 0; --i) {
        Proj& p = _projs[i];
        p.t += dt;
        const float k = std::clamp(p.t / p.dur, 0.0f, 1.0f);
        if (p.go && _boss) {
            // The aim is read anew each frame while the start stays fixed, so the projectile bends
            // toward a moving boss and still arrives on time.
            const Vec3 aim = AimPoint();
            const Vec3 at = p.from + (aim - p.from) * k;
            p.go->SetPosition(at);
            const Vec3 left = aim - at;
            if (left.x * left.x + left.y * left.y + left.z * left.z > 0.0001f) p.go->SetRotation(Quat::Look(left));
        }
        // Without a boss the projectile ends at once, with no hit effect.
        if (k < 1 && _boss) continue;
        if (p.go) FxPool::Return(p.go);
        // Copied out because p refers into _projs and is invalid after the erase. Erasing before
        // PlayFx also frees this projectile's place in the budget for its own hit effect.
        const Ref<Node> hit = p.hitPrefab;
        const float scale = p.hitScale;
        _projs.erase(_projs.begin() + i);
        if (_boss && hit) PlayFx(hit, AimPoint() - Vec3{0, 1, 0}, Quat::Identity, scale, GameSpeed() / 1.5f, true);
    }
}

void CrystalGhosts::OnEffect(int id, int type) {
    Unit* u = UnitOf(id);
    if (u == nullptr || type < 0 || type >= std::ssize(u->fx) || !u->fx[type] || u->state == ST_MOVE) return;
    const float g = GameSpeed();
    // For K_MERC and K_PET, entry 2 is a projectile and entry 1 its hit effect; other entries play
    // at the ghost's feet.
    if (u->kind != K_VORLANE && type == 2) {
        Launch(*u, u->fx[2], u->fx.size() > 1 ? u->fx[1] : nullptr);
        return;
    }
    // Entry 0 runs at the same speed as the "atk" clip, so the two stay in step.
    PlayFx(u->fx[type], u->go->Position(), u->go->Rotation(), u->fxScale, type == 0 ? g * u->atkSpeed : g / 1.5f,
           false);
}

void CrystalGhosts::OnAttack(int id) {
    Unit* u = UnitOf(id);
    if (u == nullptr || u->state == ST_MOVE || !_bossCtl) return;
    // Only the K_VORLANE unit shows a number, so its companions' attacks add none for the squad.
    if (u->kind == K_VORLANE) PopDamage(u->squad, 1);
    const Ref<AniEventListener> listener = _bossCtl->listener;
    if (listener && listener->EffectList.size() > 8 && listener->EffectList[8]) {
        const float scale = MonsterManager::Instance ? MonsterManager::Instance->scaleBoss : 1.0f;
        PlayFx(listener->EffectList[8], _boss->Position(), _boss->Rotation(), scale, GameSpeed() / 1.5f, true);
    }
}

void CrystalGhosts::OnSkill(int id) {
    Unit* u = UnitOf(id);
    if (u == nullptr || u->casting == nullptr) return;
    // The factor of 3 is above PopDamage's limit of 1.5, so skill hits use the larger font.
    if (u->kind == K_VORLANE) PopDamage(u->squad, 3);
    const Tables::Skill& sk = *u->casting;
    const std::string* trailName = First(sk.TrailFx);
    const std::string* hitName = First(sk.TargetFx);
    const Ref<Node> trail = trailName ? FindFx(*u, *trailName) : nullptr;
    const Ref<Node> hit = hitName ? FindFx(*u, *hitName) : nullptr;
    // A skill of these types without a trail falls through to the hit effect placed directly on
    // the boss.
    if ((sk.SkillType == 3 || sk.SkillType == 4) && trail) {
        Launch(*u, trail, hit);
    } else if (hit && _boss) {
        PlayFx(hit, _boss->Position(), u->go->Rotation(), u->fxScale, GameSpeed() / 1.5f, false);
    }
    PlayVivuziPillar(*u, sk);
}

// The clip's argument picks the entry of ActionFx, so one skill can play several effects at
// different moments.
void CrystalGhosts::OnSkillEffect(int id, int type) {
    Unit* u = UnitOf(id);
    if (u == nullptr || u->casting == nullptr || type < 0 || type >= std::ssize(u->casting->ActionFx)) return;
    PlayFx(FindFx(*u, u->casting->ActionFx[type]), u->go->Position(), u->go->Rotation(), u->fxScale, GameSpeed() / 1.5f,
           false);
}

void CrystalGhosts::OnSkillAura(int id) {
    Unit* u = UnitOf(id);
    if (u == nullptr || u->casting == nullptr || u->casting->SkillTier <= 1) return;
    const std::string* name = First(u->casting->CastingFx);
    if (name == nullptr) return;
    PlayFx(FindFx(*u, *name), u->go->Position(), u->go->Rotation(), u->fxScale, GameSpeed() / 1.5f, false);
}

void CrystalGhosts::PlayVivuziPillar(Unit& u, const Tables::Skill& sk) {
    if (sk.key != PILLAR_SKILL || sk.ActionFx.empty()) return;
    const Ref<Node> prefab = FindFx(u, sk.ActionFx.front());
    if (!prefab) return;
    const float g = GameSpeed();
    EnsurePlaying(PlayFx(prefab, u.go->Position(), u.go->Rotation(), u.fxScale, g / 1.5f, false));
    // Read from the prefab rather than the copy just played, so the pillar at the boss is still
    // tried when the first effect was refused.
    const Ref<VivuziPillarField> field = prefab->GetInChildren<VivuziPillarField>(Search::All);
    if (field && field->PillarTemplate && _boss) {
        EnsurePlaying(PlayFx(field->PillarTemplate, _boss->Position(), Quat::Identity, u.fxScale, g / 1.5f, false));
    }
}

void CrystalGhosts::EnsurePlaying(const Ref<Node>& go) {
    // The pool restarts what it hands out; an effect made without it may come as its template stood.
    if (!go || FxPool::Enabled) return;
    go->SetActive(true);
    for (const Ref<ParticleSystem>& ps : go->GetAllInChildren<ParticleSystem>(Search::All)) {
        // Clearing first removes particles left from before, so the effect starts from an empty
        // state.
        ps->Clear();
        ps->Play();
    }
}

}  // namespace vorlane
