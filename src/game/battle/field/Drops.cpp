// The boxes and souls that show a reward on the field. The reward itself has been granted already.

#include <algorithm>

#include "base/Strings.h"
#include "engine/Time.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/BoxDropAnimationManager.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/records/Records.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

// Where each kind of key begins. Goods lie below them all.
constexpr int kFirstJewel = 100;
constexpr int kFirstMaterial = 1000;
constexpr int kFirstEquipment = 10000;
constexpr int kFirstUseItem = 600000;

constexpr float kItemBoxSeconds = 10;
constexpr float kGoldBoxSeconds = 3;

constexpr int kFirstSouls = 6;
constexpr float kSoulRiseHeight = 2;
constexpr float kSoulRiseSeconds = 1;
constexpr float kSoulFlightSeconds = 0.5F;
constexpr float kSoulPickupSeconds = 1;

/// What a box's landing tells the routine that tossed it, which may have given up by then.
struct Landing {
    // Stays false if the routine gives up first, which is how it tells the two ends of its wait
    // apart.
    bool landed = false;
    Ref<Node> effect;
};

// The record is shared by pointer because the box's callback and the waiting routine may each
// outlast the other. The wait also ends at the time limit, so the caller has to look at landed
// afterwards.
Wait UntilLanded(std::shared_ptr<Landing> landing) {
    const double giveUpAt = Time::Now() + MonsterManager::DROP_WAIT_MAX_SEC;
    return Until([landing, giveUpAt] { return landing->landed || Time::Now() >= giveUpAt; });
}

// Also false when there is no hero, so a routine that passes this check may use
// PlayerControl::Instance straight after it.
bool HeroIsAlive() {
    return PlayerControl::Instance && !PlayerControl::Instance->m_isDead;
}

template <class Row>
std::optional<int> GradeIn(int key, int Row::* grade) {
    // The member pointer picks the grade column and also settles which table is read.
    const Row* row = Row::Get(key);
    return row != nullptr ? std::optional(row->*grade) : std::nullopt;
}

/// None when the item has no row; 0 for goods.
std::optional<int> GradeOf(int key) {
    // The last digit of such a key is its grade, so 600123 has grade 3 and no table is read. The
    // tests run from the highest start down: taken the other way round, 10500 would pass for a
    // jewel.
    if (key >= kFirstUseItem) return key % 10;
    if (key >= kFirstEquipment) return GradeIn(key, &Tables::Item::ItemGrade);
    if (key >= kFirstMaterial) return GradeIn(key, &Tables::Material::MaterialGrade);
    if (key >= kFirstJewel) return GradeIn(key, &Tables::Jewel::JewelGrade);
    return 0;
}

void Announce(int key, int count) {
    const Ref<UiManager> ui = UiManager::Instance;
    if (key >= kFirstUseItem) {
        if (const auto* row = Tables::UseItem::Get(key)) ui->SetAddItemBoxUI(row, count);
    } else if (key >= kFirstEquipment) {
        // Made from the key alone, without a look at the table, and announced as a single piece
        // whatever the count.
        const auto item = std::make_shared<InvenItem>();
        item->ItemKey = key;
        ui->SetAddItemUI(item);
    } else if (key >= kFirstMaterial) {
        if (const auto* row = Tables::Material::Get(key)) ui->SetAddMaterialUI(row, count);
    } else if (key >= kFirstJewel) {
        if (const auto* row = Tables::Jewel::Get(key)) ui->SetAddJewelUI(row, count);
    } else if (const auto* row = Tables::Goods::Get(key)) {
        ui->SetAddGoodsUI(row, count);
    }
}

/// From a pool that keeps what it lends: a hidden instance of `prefab`, or a new one.
Ref<Node> FindFree(std::vector<Ref<Node>>& pool, Ref<Node> prefab) {
    // Entries that have become null go first, because the search below calls into each one.
    std::erase(pool, nullptr);
    const auto found = std::ranges::find_if(
        pool, [&](const Ref<Node>& each) { return !each->ActiveSelf() && Contains(each->Name(), prefab->Name()); });
    // A new instance joins the pool at once, though it is about to be used. Being active is what
    // marks it as taken, and HideDrop frees it again by switching it off.
    return found != pool.end() ? *found : pool.emplace_back(prefab->Clone());
}

/// From a pool that holds only free instances.
Ref<Node> TakeFree(std::vector<Ref<Node>>& pool, Ref<Node> prefab) {
    // The instance leaves the pool here, so whoever takes it has to put it back when done.
    if (pool.empty()) return prefab->Clone();
    const Ref<Node> first = pool.front();
    pool.erase(pool.begin());
    return first;
}

Ref<Node> EffectRoot() {
    return GameManager::Instance->EffectTrans;
}

}  // namespace

void MonsterManager::FillSoulPools() {
    for (int made = 0; made < kFirstSouls; ++made) {
        if (SoulEffectObj) SoulPool.emplace_back(SoulEffectObj->Clone(node))->SetActive(false);
        if (SoulGetEffectObj) SoulEffectPool.emplace_back(SoulGetEffectObj->Clone(node))->SetActive(false);
    }
}

void MonsterManager::CreateDropObj(int itemKey, Ref<Node> targetMonsterTrans, int count) {
    // The routine takes the first box prefab without asking, so the list must not be empty.
    if (!DropBoxObjList.empty()) Start(CreateDropEffect(itemKey, targetMonsterTrans, count));
}

void MonsterManager::SetRandomDropBox(Ref<Node> targetMonsterTrans) {
    if (RandomDropBoxObj && RandomDropBoxEffObj) Start(CreateRandomDropBoxObj(targetMonsterTrans));
}

void MonsterManager::FeverSoul(Ref<Node> target) {
    if (SoulEffectObj && SoulGetEffectObj) Start(CreateFeverSoul(target));
}

void MonsterManager::StopCor() {
    // The routines are not stopped. The new count tells those still waiting that their drops have
    // been hidden, and may be in use for another reward by the time they wake.
    ++dropsCleared;
    // The list is emptied before the loop because HideDrop erases from it, which would upset a
    // loop over the list itself.
    for (const Ref<Node>& drop : std::exchange(effectList, {})) HideDrop(drop);
}

Ref<Node> MonsterManager::ShowDrop(Ref<Node> drop, Ref<Node> parent, Vec3 position) {
    drop->SetParent(parent, Keep::Local);
    // Set after the parent, since a change of parent that keeps the local position moves the drop
    // in the world. It is switched on last, so that it first appears in its place.
    drop->SetPosition(position);
    drop->SetActive(true);
    return effectList.emplace_back(drop);
}

// Takes null as well, which is what a box without a grade effect passes for it.
void MonsterManager::HideDrop(Ref<Node> drop) {
    std::erase(effectList, drop);
    if (!drop) return;
    drop->SetActive(false);
    drop->SetParent(node, Keep::Local);
}

Ref<Node> MonsterManager::ShowGradeEffect(int grade, Vec3 position) {
    if (grade < DROP_EFFECT_MIN_GRADE || DropBoxEffObjList.empty()) return nullptr;
    // The list begins with the effect for grade 1, and grades past its end share the last one.
    // With 5 prefabs grade 3 takes index 2 and grade 7 takes index 4. The least grade must
    // therefore be 1 or more.
    const Ref<Node> prefab = DropBoxEffObjList[std::min(static_cast<std::size_t>(grade), DropBoxEffObjList.size()) - 1];
    return ShowDrop(FindFree(DropBoxEffectPool, prefab), EffectRoot(), position);
}

Routine MonsterManager::CreateDropEffect(int itemKey, Ref<Node> target, int count) {
    if (!HeroIsAlive()) co_return;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_75);

    // Noted before the first wait, to be compared once the box's time is up.
    const int clearedBefore = dropsCleared;
    const Ref<Node> box = ShowDrop(FindFree(DropBoxPool, DropBoxObjList.front()), EffectRoot(), target->Position());
    box->LookAt(PlayerControl::Instance->node->Position());

    const auto landing = std::make_shared<Landing>();
    // A box without this component has no hop to wait for, and its item is announced at once.
    if (const Ref<BoxDropAnimationManager> toss = box->Get<BoxDropAnimationManager>()) {
        toss->Play(Bind([this, landing, box, itemKey] {
            const std::optional<int> grade = GradeOf(itemKey);
            if (grade) *landing = {true, ShowGradeEffect(*grade, box->Position())};
        }));
        co_await UntilLanded(landing);
        // A box that is cleared in the middle of its hop may never land; the time limit then ends
        // the wait, and nothing is announced.
        if (!landing->landed) co_return;
    }
    Announce(itemKey, count);

    co_await Seconds(Tables::Define::Float("Box_Remove_Time", kItemBoxSeconds));
    // After a clearing the box is hidden already, and FindFree may have lent it out again; hiding
    // it now would take it away from the later drop.
    if (dropsCleared != clearedBefore) co_return;
    HideDrop(box);
    HideDrop(landing->effect);
}

Routine MonsterManager::CreateRandomDropBoxObj(Ref<Node> target) {
    if (!HeroIsAlive()) co_return;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_75);

    const int clearedBefore = dropsCleared;
    const Ref<Node> box = ShowDrop(FindFree(DropBoxPool, RandomDropBoxObj), EffectRoot(), target->Position());
    box->SetRotation(target->Rotation());

    const auto landing = std::make_shared<Landing>();
    // Added where the prefab lacks it, so this kind of box always hops.
    box->GetOrAdd<BoxDropAnimationManager>()->Play(Bind([this, landing, box] {
        *landing = {true, ShowDrop(FindFree(DropBoxEffectPool, RandomDropBoxEffObj), EffectRoot(), box->Position())};
    }));
    co_await UntilLanded(landing);
    if (!landing->landed) co_return;

    co_await Seconds(kGoldBoxSeconds);
    // As with item boxes, a clearing during the wait means that these nodes may belong to another
    // drop by now.
    if (dropsCleared != clearedBefore) co_return;
    HideDrop(box);
    HideDrop(landing->effect);
}

Routine MonsterManager::CreateFeverSoul(Ref<Node> target) {
    if (!HeroIsAlive()) co_return;
    const Ref<Node> hero = PlayerControl::Instance->node;

    const Ref<Node> soul = ShowDrop(TakeFree(SoulPool, SoulEffectObj), EffectRoot(), target->Position());
    TweenPosition::Begin(soul, kSoulRiseSeconds, soul->LocalPosition() + Vec3::Up * kSoulRiseHeight)->ease = Ease::Out;
    co_await Seconds(kSoulRiseSeconds);

    // The rise must let go of the soul before the flight moves it, or both would set its position.
    // The soul may be gone after any wait, hence the repeated checks.
    if (soul) TweenPosition::Cancel(soul);
    for (float flown = Time::Delta(); soul; flown += Time::Delta()) {
        // Each frame covers a growing share of what is left, half of it at 0.25 seconds and all of
        // it at 0.5, so the soul speeds up. The aim is taken anew each time, which lets it catch a
        // moving hero.
        soul->SetPosition(Vec3::Lerp(soul->Position(), hero->Position() + Vec3::Up, flown / kSoulFlightSeconds));
        if (flown >= kSoulFlightSeconds) break;
        co_await NextFrame();
    }

    // From here the soul is carried along by the hero while the pickup effect plays.
    if (soul) soul->SetParent(hero);
    const Ref<Node> pickup = ShowDrop(TakeFree(SoulEffectPool, SoulGetEffectObj), hero, hero->Position());
    co_await Seconds(kSoulPickupSeconds);

    // No count is compared here: the soul was taken out of its pool and goes back only below, so
    // it is still this routine's own.
    HideDrop(soul);
    HideDrop(pickup);
    if (soul) {
        // Undoes the scale that it took on under the hero.
        soul->SetLocalScale(SoulEffectObj->LocalScale());
        SoulPool.push_back(soul);
    }
    // A null must not go back, because TakeFree hands out the first entry without looking at it.
    if (pickup) SoulEffectPool.push_back(pickup);
}

}  // namespace vorlane
