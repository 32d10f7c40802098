#include "game/battle/hud/CharacterInfoTagManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/hud/UIDpsMeter.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

std::string TitleText() {
    const int key = AccountManager::Instance()->currentEquipedTitle;
    const Tables::Collection_title* title = key > 0 ? Tables::Collection_title::Get(key) : nullptr;
    return title ? UiManager::GetText(title->Title_name) : std::string();
}

const RankerInfo::extraInfo* OpponentBase() {
    const std::shared_ptr<RankerInfo>& record = AccountManager::Instance()->ArenaEnemy;
    return record ? record->xbase.get() : nullptr;
}

/// Between a companion's tags and the tags that it steps aside from.
constexpr float kTagGap = 8;

/// What a tag shows: its text, or else its gauge. Nothing when it shows neither.
std::optional<Rect> SeenBox(const CharacterInfoTag& tag) {
    if (!tag.node->ActiveInHierarchy() || !UiElement::Of(tag.node)->IsVisible()) return std::nullopt;
    if (tag.infoText->IsVisible() && !tag.infoText->Text().empty()) return tag.infoText->WorldBox();
    const Ref<Node> back = tag.tagObjs.front();
    if (back->ActiveInHierarchy()) return UiElement::Of(back)->WorldBox();
    return std::nullopt;
}

std::array<Ref<CharacterInfoTag>, 6> TagsOf(const CharacterInfoTagControl& tags) {
    return {tags.hpGaugeTag, tags.mpGaugeTag, tags.nicknameTag, tags.levelTag, tags.coolTimeSkill, tags.titleTag};
}

/// The box around all that an actor's tags show, on the screen.
std::optional<Rect> BlockOf(const ObjectControl* actor) {
    if (!actor || !actor->node->ActiveInHierarchy()) return std::nullopt;
    std::optional<Rect> block;
    for (const Ref<CharacterInfoTag>& tag : TagsOf(actor->tagControl)) {
        const std::optional<Rect> seen = tag ? SeenBox(*tag) : std::nullopt;
        if (seen) block = block ? block->Union(*seen) : *seen;
    }
    return block;
}

/// How far `box` must slide sideways to be clear of every box in `others`: to its own side of the first one that it
/// covers, or the way given, and on that way past any further ones.
float SlideClear(Rect box, std::span<const std::optional<Rect>> others, std::optional<bool> toTheRight = std::nullopt) {
    // One way only: stepping back past a box that it has cleared would cover that box again.
    float shift = 0;
    for (bool moved = true; moved;) {
        moved = false;
        for (const std::optional<Rect>& other : others) {
            if (!other || !box.Overlaps(*other)) continue;
            if (!toTheRight) toTheRight = box.Center().x >= other->Center().x;
            const float by =
                *toTheRight ? other->Max().x + kTagGap - box.Min().x : other->Min().x - kTagGap - box.Max().x;
            box.x += by;
            shift += by;
            moved = true;
        }
    }
    return shift;
}

/// In the node's parent's units, a distance that is `by` on the screen.
Vec3 LocalShift(const Node& node, Vec2 by) {
    const Vec3 scale = node.Parent()->WorldScale();
    const auto units = [](float distance, float size) { return RoundHalfEven(distance / (size == 0 ? 1 : size)); };
    return {units(by.x, scale.x), units(by.y, scale.y), 0};
}

void MoveTags(const ObjectControl& actor, Vec2 by) {
    if (by == Vec2::Zero) return;
    for (const Ref<CharacterInfoTag>& tag : TagsOf(actor.tagControl)) {
        if (tag) tag->node->SetLocalPosition(tag->node->LocalPosition() + LocalShift(*tag->node, by));
    }
}

/// Slides the companion's tags sideways, to its own side of the first block it covers, until they are clear of every
/// block in `others`. Gives its block where it ends.
std::optional<Rect> StepAside(const ObjectControl* companion, std::span<const std::optional<Rect>> others) {
    std::optional<Rect> block = BlockOf(companion);
    if (!block) return block;
    const float shift = SlideClear(*block, others);
    if (shift == 0) return block;
    block->x += shift;
    MoveTags(*companion, {shift, 0});
    return block;
}

/// Moves the companion's tags down until they are below every box in `above` that they cover.
void StepDown(const ObjectControl* companion, std::span<const Rect> above) {
    std::optional<Rect> block = BlockOf(companion);
    if (!block) return;
    float shift = 0;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Rect& piece : above) {
            if (!block->Overlaps(piece)) continue;
            const float by = piece.Min().y - kTagGap - block->Max().y;
            block->y += by;
            shift += by;
            moved = true;
        }
    }
    MoveTags(*companion, {0, shift});
}

/// The words and the badge of the level-up show, while they are seen.
void LevelUpShow(std::vector<Rect>& show) {
    show.clear();
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud || !hud->effAni || !hud->effAni->node->ActiveInHierarchy()) return;
    if (const Ref<UiElement> words = UiElement::Of(hud->effAni->node->Find("Title")); words && words->IsVisible()) {
        show.push_back(words->WorldBox());
    }
    if (hud->LevelUpTxtObj && hud->LevelUpTxtObj->ActiveInHierarchy()) {
        show.push_back(UiElement::Of(hud->LevelUpTxtObj)->WorldBox());
    }
}

/// The hero and the companions that fight beside it, whose tags are placed before all others.
bool IsOfTheParty(const ObjectControl* actor) {
    return actor == PlayerControl::Instance.Get() || actor == MercenaryControl::Instance.Get() ||
           actor == PetControl::Instance.Get();
}

/// An actor out of sight has its tags hidden with it, and they stay where they are.
bool InSight(const ObjectControl& actor, const Camera& camera) {
    return CharacterInfoTag::InSight(camera, actor.node->Position());
}

/// Above a gauge, the room that its numbers take as they rise, in the tag's units.
constexpr Rect kNumbersRise{-60, 0, 120, 70};

/// Where the numbers of an HP gauge rise, on the screen, before any step aside.
Rect NumbersLane(const CharacterInfoTag& tag) {
    const Ref<Node> numbers = tag.damageParentObj;
    const Vec3 scale = numbers->WorldScale();
    const Vec3 at = numbers->Position() - Vec3{numbers->LocalPosition().x * numbers->Parent()->WorldScale().x, 0, 0};
    return {at.x + kNumbersRise.x * scale.x, at.y + kNumbersRise.y * scale.y, kNumbersRise.width * scale.x,
            kNumbersRise.height * scale.y};
}

/// What an actor's tags show, with the rise of its numbers.
std::optional<Rect> ReachOf(const ObjectControl* actor) {
    std::optional<Rect> block = BlockOf(actor);
    const Ref<CharacterInfoTag> gauge = actor ? actor->tagControl.hpGaugeTag : nullptr;
    if (!gauge || !gauge->node->ActiveInHierarchy()) return block;
    const Rect lane = NumbersLane(*gauge);
    return block ? block->Union(lane) : lane;
}

/// Between what follows the actors and the pieces of the HUD.
constexpr float kCoverGap = 4;

bool Within(const Rect& outer, const Rect& inner) {
    return inner.Min().x >= outer.Min().x && inner.Min().y >= outer.Min().y && inner.Max().x <= outer.Max().x &&
           inner.Max().y <= outer.Max().y;
}

Rect Moved(Rect box, Vec2 by) {
    box.x += by.x;
    box.y += by.y;
    return box;
}

/// The first cover that lies over the box, or that it touches: it would lie under that once its tags are put on whole
/// units.
std::span<const Rect>::iterator CoverOver(const Rect& box, std::span<const Rect> covers) {
    constexpr float kTouch = 1;
    const Rect at{box.x - kTouch, box.y - kTouch, box.width + 2 * kTouch, box.height + 2 * kTouch};
    return std::ranges::find_if(covers, [&](const Rect& cover) { return at.Overlaps(cover); });
}

/// The shortest move that brings the box wholly onto the screen, along each axis where it fits.
Vec2 OntoScreen(const Rect& box, const Rect& screen) {
    const auto intoScreen = [](float low, float high, float screenLow, float screenHigh) {
        if (high - low > screenHigh - screenLow) return 0.0f;
        if (low < screenLow) return screenLow - low;
        if (high > screenHigh) return screenHigh - high;
        return 0.0f;
    };
    return {intoScreen(box.Min().x, box.Max().x, screen.Min().x, screen.Max().x),
            intoScreen(box.Min().y, box.Max().y, screen.Min().y, screen.Max().y)};
}

/// Keeps the box on the screen, and takes it to the nearest place on the screen that no cover hides: out from under a
/// cover by one of its four sides, and on from there where that is under another. Where there is none, it only stays on
/// the screen.
Vec2 ClearOfCovers(const Rect& box, std::span<const Rect> covers, const Rect& screen, PlaceSearch& search) {
    const Vec2 onScreen = OntoScreen(box, screen);
    const auto coverOver = [&](Vec2 shift) { return CoverOver(Moved(box, shift), covers); };

    // The nearest places first: out from under a cover by one of its sides, and on from there past the next one.
    // A bounded search, for a corner crowded with buttons may have no room at all.
    constexpr std::size_t kMostPlaces = PlaceSearch::kMostSeen;
    const auto farther = [](Vec2 a, Vec2 b) { return a.SqrLength() > b.SqrLength(); };
    std::vector<Vec2>& places = search.places;
    places.assign(1, onScreen);
    search.Begin();
    while (search.seen.size() < kMostPlaces && !places.empty()) {
        std::ranges::pop_heap(places, farther);
        const Vec2 shift = places.back();
        places.pop_back();
        // Two ways often lead to one place, and a way back leads to where it came from.
        constexpr float kSamePlace = 0.5f;
        if (search.Seen(shift, kSamePlace)) continue;
        search.MarkSeen(shift);
        const auto cover = coverOver(shift);
        if (cover == covers.end()) return shift;
        const Rect at = Moved(box, shift);
        for (const Vec2 way :
             {Vec2{cover->Max().x + kCoverGap - at.Min().x, 0}, Vec2{cover->Min().x - kCoverGap - at.Max().x, 0},
              Vec2{0, cover->Max().y + kCoverGap - at.Min().y}, Vec2{0, cover->Min().y - kCoverGap - at.Max().y}}) {
            if (!Within(screen, Moved(at, way))) continue;
            places.push_back(shift + way);
            std::ranges::push_heap(places, farther);
        }
    }
    return onScreen;
}

}  // namespace

void PlaceSearch::Begin() {
    seen.clear();
    before.clear();
    // A new generation empties every slot at once.
    if (++generation == 0) {
        std::ranges::fill(slots, Slot{});
        generation = 1;
    }
}

std::int64_t PlaceSearch::CellOf(Vec2 place) {
    // Cells far out are merged, which only gives the comparison more places to look at.
    static constexpr double kFarthest = 1 << 30;
    const auto index = [](float at) {
        return static_cast<std::int64_t>(
            std::clamp(std::floor(static_cast<double>(at) / kCell), -kFarthest, kFarthest));
    };
    return index(place.x) * (std::int64_t{1} << 32) + index(place.y);
}

std::size_t PlaceSearch::SlotOf(std::int64_t cell) const {
    constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ULL;
    for (std::size_t i = (static_cast<std::uint64_t>(cell) * kSpread >> 53) % kSlots;; i = (i + 1) % kSlots) {
        if (slots[i].generation != generation || slots[i].cell == cell) return i;
    }
}

bool PlaceSearch::Seen(Vec2 place, float near) const {
    // A place with no finite distance to any other is near none of them.
    if (!std::isfinite(place.x) || !std::isfinite(place.y)) return false;
    const std::int64_t cell = CellOf(place);
    for (const std::int64_t across : {-(std::int64_t{1} << 32), std::int64_t{0}, std::int64_t{1} << 32}) {
        for (const std::int64_t along : {-1, 0, 1}) {
            const Slot& slot = slots[SlotOf(cell + across + along)];
            if (slot.generation != generation) continue;
            for (std::uint32_t at = slot.first; at != kNone; at = before[at]) {
                if ((seen[at] - place).SqrLength() < near * near) return true;
            }
        }
    }
    return false;
}

void PlaceSearch::MarkSeen(Vec2 place) {
    const auto index = static_cast<std::uint32_t>(seen.size());
    seen.push_back(place);
    if (!std::isfinite(place.x) || !std::isfinite(place.y)) {
        before.push_back(kNone);
        return;
    }
    const std::int64_t cell = CellOf(place);
    Slot& slot = slots[SlotOf(cell)];
    const bool fresh = slot.generation != generation;
    before.push_back(fresh ? kNone : slot.first);
    slot = {cell, generation, index};
}

namespace {

/// The nearest move that takes the box onto the screen and clear of every box in `others`, or none. The nearest place
/// of a free stretch lies, along each axis, where the box is now or where one of its sides meets a side of another
/// box or of the screen, so those moves are all that it tries. `xs` and `ys` are lists to reuse.
std::optional<Vec2> NearestFreeShift(const Rect& box, std::span<const Rect> others, const Rect& screen,
                                     std::vector<float>& xs, std::vector<float>& ys) {
    xs.assign({0, screen.Min().x - box.Min().x, screen.Max().x - box.Max().x});
    ys.assign({0, screen.Min().y - box.Min().y, screen.Max().y - box.Max().y});
    for (const Rect& other : others) {
        xs.push_back(other.Max().x + kCoverGap - box.Min().x);
        xs.push_back(other.Min().x - kCoverGap - box.Max().x);
        ys.push_back(other.Max().y + kCoverGap - box.Min().y);
        ys.push_back(other.Min().y - kCoverGap - box.Max().y);
    }
    std::optional<Vec2> nearest;
    for (const float x : xs) {
        for (const float y : ys) {
            const Vec2 shift{x, y};
            if (nearest && shift.SqrLength() >= nearest->SqrLength()) continue;
            const Rect at = Moved(box, shift);
            if (Within(screen, at) && CoverOver(at, others) == others.end()) nearest = shift;
        }
    }
    return nearest;
}

bool Shows(const Label& label) {
    return label.IsVisible() && !label.Text().empty();
}

/// How far the spot stands aside from where its numbers start, on the screen.
Vec2 SpotShift(const Node& spot) {
    const Vec3 by = spot.Position() - spot.Parent()->Position();
    return {by.x, by.y};
}

/// Where the label shows its number, the way it is drawn once it has settled: a critical hit's number starts three
/// times as large, for a tenth of a second, and should not be taken for a crowd of its own.
Rect SettledBox(const Label& label) {
    const Rect box = label.WorldBox();
    const Ref<TweenScale> growing = label.node->Get<TweenScale>();
    const float now = label.node->LocalScale().x;
    if (!growing || !growing->IsPlaying() || now <= 0) return box;
    const float by = growing->to.x / now;
    const Vec3 at = label.node->Position();
    const Vec2 pivot{at.x, at.y};
    return Rect::FromCorners(pivot + (box.Min() - pivot) * by, pivot + (box.Max() - pivot) * by);
}

/// The labels of an HP gauge that show a number now, where they would be if none had stepped aside from another.
std::optional<Rect> ShownNumbers(const CharacterInfoTag& tag) {
    std::optional<Rect> shown;
    for (std::size_t i = 0; i < tag.DamageTextList.size(); ++i) {
        const Label& label = *tag.DamageTextList[i];
        if (!Shows(label)) continue;
        const Rect box = Moved(label.WorldBox(), -SpotShift(*tag.numberSpots.at(i)));
        shown = shown ? shown->Union(box) : box;
    }
    return shown;
}

bool IsClearOf(const Rect& box, std::span<const Rect> others) {
    return CoverOver(box, others) == others.end();
}

/// Around a number, how far the search for a place clear of the others looks at first, and at most; in the number's
/// sizes.
constexpr float kCrowdReach = 3;
constexpr float kFarthestCrowdReach = 12;
/// Between a number and the screen's side: its outline and its slant reach a little past the box of its text.
constexpr float kNumberEdgeGap = 4;

Rect Shrunk(const Rect& box, float by) {
    return {box.x + by, box.y + by, box.width - 2 * by, box.height - 2 * by};
}

}  // namespace

void CharacterInfoTagManager::OnCreate() {
    if (!Instance) Instance = this;
    FrameLoop::Sight().Add(Ref<CharacterInfoTagManager>(this), [this] {
        // The feed's rows that waited push the rows before them up, which the tags keep clear of.
        if (UiManager::Instance) UiManager::Instance->ShowAwaited();
        for (const Ref<CharacterInfoTag>& tag : charInfoTags) {
            if (tag) tag->ShowAwaitedNumbers();
        }
        if (std::exchange(placeAwaited, false)) SetPositionCharInfoTags();
    });
}

// Placing the tags clear of the HUD and of each other is most of what they cost, and only the eye needs it: a run that
// draws nothing places them when something looks at the widgets.
void CharacterInfoTagManager::OnLateFrame() {
    if (!FrameLoop::PicturesMade()) {
        placeAwaited = true;
        return;
    }
    placeAwaited = false;
    SetPositionCharInfoTags();
}

void CharacterInfoTagManager::SetCharInfoTag(Ref<ObjectControl> actor, TAG_TYPE type) {
    if (!actor) return;
    if (const Ref<CharacterInfoTag> held = actor->tagControl.TagOf(type)) held->InitTag();

    auto free = std::ranges::find_if(charInfoTags, [](const auto& tag) { return !tag->target; });
    if (free == charInfoTags.end()) {
        if (charInfoTags.size() >= kPoolSize) return;
        charInfoTags.push_back(CharacterInfoTag::Make(node));
        free = std::prev(charInfoTags.end());
    }

    const Ref<CharacterInfoTag> tag = *free;
    tag->InitTag();
    tag->SetTag(actor, type);
    switch (type) {
        case TAG_TYPE::LEVEL: tag->SetTagText(GetLevel(actor)); break;
        case TAG_TYPE::NICKNAME: tag->SetTagText(GetNickName(actor)); break;
        case TAG_TYPE::TITLE: tag->SetTagText(TitleText()); break;
        default: break;
    }
    actor->tagControl.TagOf(type) = tag;
    tag->SetActiveTag();
}

std::string CharacterInfoTagManager::GetNickName(Ref<ObjectControl> actor) {
    const AccountManager& account = *AccountManager::Instance();
    switch (actor->ObjectType) {
        case OBJ_TYPE::PLAYER: return UiText::Nickname(account.NickName);
        case OBJ_TYPE::PET: return account.Pet ? actor->ObjName : "";
        case OBJ_TYPE::MERCENARY: return account.Mercenary ? actor->ObjName : "";
        case OBJ_TYPE::ARENA_ENEMY: return OpponentBase() ? UiText::Nickname(OpponentBase()->NickName) : "";
        default: return {};
    }
}

std::string CharacterInfoTagManager::GetLevel(Ref<ObjectControl> actor) {
    const AccountManager& account = *AccountManager::Instance();
    switch (actor->ObjectType) {
        case OBJ_TYPE::PLAYER: return ToText(account.Level);
        case OBJ_TYPE::PET: return account.Pet ? ToText(account.Pet->Level) : "";
        case OBJ_TYPE::MERCENARY: return account.Mercenary ? ToText(account.Mercenary->Level) : "";
        case OBJ_TYPE::ARENA_ENEMY: return OpponentBase() ? ToText(UiManager::GetPlayerLevel(OpponentBase()->Exp)) : "";
        default: return {};
    }
}

void CharacterInfoTagManager::RefreshPlayerProfileTags() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero) return;

    const CharacterInfoTagControl& tags = hero->tagControl;
    if (tags.nicknameTag) tags.nicknameTag->SetTagText(UiText::Nickname(AccountManager::Instance()->NickName));

    const std::string title = TitleText();
    if (tags.titleTag) {
        tags.titleTag->SetTagText(title);
    } else if (!title.empty()) {
        SetCharInfoTag(hero, TAG_TYPE::TITLE);
    }
}

void CharacterInfoTagManager::InitCharInfoTags() {
    for (const Ref<CharacterInfoTag>& tag : charInfoTags) tag->InitTag();
}

void CharacterInfoTagManager::SetActiveTags() {
    for (const Ref<CharacterInfoTag>& tag : charInfoTags) tag->SetActiveTag();
}

void CharacterInfoTagManager::SetPositionCharInfoTags() {
    const Ref<Camera> camera = CameraControl::Instance ? CameraControl::Instance->MainCamera : nullptr;
    if (!camera || !camera->Enabled()) return;
    // Under the sleep screen nobody sees them; the first frame after it places them again.
    if (Graphics::Settings().sceneHidden) return;

    for (const Ref<CharacterInfoTag>& tag : charInfoTags) {
        if (tag->node->ActiveSelf()) tag->SetPosition(*camera);
    }
    coversLooked = false;
    KeepThePartyClear(*camera);
    KeepClearOfTheHud(*camera);
    KeepNumbersClearOfTheParty();
    SpreadCrowdedNumbers();
}

// Near the screen's edges the buttons and panels of the HUD would hide an actor's bars, names and numbers.
void CharacterInfoTagManager::KeepClearOfTheHud(const Camera& camera) {
    if (!UiManager::Instance) return;
    coversAge = std::min(coversAge + 1, kCoverFrames);
    std::swap(placesBefore, placesFound);
    placesFound.clear();
    const Rect screen = UiScreen::Box();
    for (const Ref<CharacterInfoTag>& tag : charInfoTags) {
        // Each actor once, by the first of its tags. The party has been placed already; the arena's opponent goes
        // anywhere, as a monster does.
        if (!tag->target || !tag->node->ActiveSelf() || IsOfTheParty(tag->target.Get())) continue;
        const ObjectControl& actor = *tag->target;
        const std::array<Ref<CharacterInfoTag>, 6> own = TagsOf(actor.tagControl);
        const auto first = std::ranges::find_if(own, [](const Ref<CharacterInfoTag>& each) { return bool(each); });
        if (first == own.end() || *first != tag) continue;

        if (!InSight(actor, camera)) continue;
        const std::optional<Rect> reach = ReachOf(&actor);
        if (!reach) continue;
        RefreshCovers();
        MoveTags(actor, PlaceClearOfCovers(*reach, screen));
    }
}

Vec2 CharacterInfoTagManager::PlaceClearOfCovers(const Rect& block, const Rect& screen) {
    const auto before = std::ranges::find_if(
        placesBefore, [&](const FoundPlace& place) { return place.block == block && place.screen == screen; });
    const Vec2 shift = before != placesBefore.end() ? before->shift : ClearOfCovers(block, covers, screen, placeSearch);
    placesFound.push_back({block, screen, shift});
    return shift;
}

// The camera follows the hero a moment late, so that while the party runs up the field, towards a boss that has just
// come, its names rise under the boss's bars at the screen's top. Each of the three comes out from under the HUD's
// pieces as a monster's tags do, and the companions also keep clear of the names placed before their own: stepping
// out from under the same bar one by one, they would land on each other.
void CharacterInfoTagManager::KeepThePartyClear(const Camera& camera) {
    const Rect screen = UiScreen::Box();
    partyPlaced.clear();
    // The hero's numbers rise over the stage's title in a fever and under a title; only its names keep clear.
    const std::optional<Rect> hero =
        ClearOfTheHud(PlayerControl::Instance.Get(), BlockOf(PlayerControl::Instance.Get()), camera, screen);
    if (hero) {
        // Behind the hero, the companions would lie under the level-up show that passes just above its name.
        LevelUpShow(showing);
        if (!showing.empty()) {
            StepDown(MercenaryControl::Instance.Get(), showing);
            StepDown(PetControl::Instance.Get(), showing);
        }
    } else {
        showing.clear();
    }
    partyPlaced.insert(partyPlaced.end(), showing.begin(), showing.end());

    const ObjectControl* mercenary = MercenaryControl::Instance.Get();
    const std::optional<Rect> mercenaryBlock =
        ClearOfTheHud(mercenary, hero ? StepAside(mercenary, std::span(&hero, 1)) : BlockOf(mercenary), camera, screen);
    const ObjectControl* pet = PetControl::Instance.Get();
    const std::array<std::optional<Rect>, 2> taken{hero, mercenaryBlock};
    ClearOfTheHud(pet, hero ? StepAside(pet, taken) : BlockOf(pet), camera, screen);
}

std::optional<Rect> CharacterInfoTagManager::ClearOfTheHud(const ObjectControl* actor, std::optional<Rect> block,
                                                           const Camera& camera, const Rect& screen) {
    if (!block || !UiManager::Instance || !InSight(*actor, camera)) return block;
    RefreshCovers();
    partyCovers.assign(covers.begin(), covers.end());
    partyCovers.insert(partyCovers.end(), partyPlaced.begin(), partyPlaced.end());
    const Vec2 shift = ClearOfCovers(*block, partyCovers, screen, placeSearch);
    MoveTags(*actor, shift);
    const Rect placed = Moved(*block, shift);
    partyPlaced.push_back(placed);
    return placed;
}

// The HUD's pieces move seldom, and finding them takes longer than all else that places the tags. After the screen
// has changed its size they are found in every frame until the HUD has settled into its new layout. A new row of the
// feed of gains pushes the rows before it up at once, over a bar that stood just above them: they are found again then.
void CharacterInfoTagManager::RefreshCovers() {
    if (std::exchange(coversLooked, true)) return;
    const Vec2 screen = UiScreen::Size();
    if (screen != coversScreen) {
        coversScreen = screen;
        coversSettling = kCoverFrames;
    }
    const int feedRows = UiManager::Instance->FeedRowsShown();
    // The damage meter lies over the field as the HUD does, and upright it has no place that the party never walks to;
    // the tags step out from under it as soon as it moves.
    const std::optional<Rect> meter = UIDpsMeter::ShownBox();
    if (coversAge < kCoverFrames && coversSettling == 0 && feedRows == coversFeedRows && meter == coversMeter) return;
    coversFeedRows = feedRows;
    coversMeter = meter;
    UiManager::Instance->FieldCovers(covers);
    if (meter) covers.push_back(*meter);
    // What was found among the pieces before holds no more.
    placesFound.clear();
    placesBefore.clear();
    coversAge = 0;
    coversSettling = std::max(coversSettling - 1, 0);
}

// A monster or the arena's opponent that stands just behind the hero or a companion would float its numbers over their
// names.
void CharacterInfoTagManager::KeepNumbersClearOfTheParty() {
    const std::array<std::optional<Rect>, 3> party{BlockOf(PlayerControl::Instance.Get()),
                                                   BlockOf(MercenaryControl::Instance.Get()),
                                                   BlockOf(PetControl::Instance.Get())};
    const Rect screen = UiScreen::Box();
    for (const Ref<CharacterInfoTag>& tag : charInfoTags) {
        if (!tag->target || tag->tagType != TAG_TYPE::HP_GAUGE || tag->target->ObjectType == OBJ_TYPE::PLAYER) continue;
        const Ref<Node> numbers = tag->damageParentObj;
        const Vec3 at = numbers->LocalPosition();
        const std::optional<Rect> shown = ShownNumbers(*tag);
        if (!shown) {
            numbers->SetLocalPosition({0, at.y, at.z});
            continue;
        }
        const float current = at.x * numbers->Parent()->WorldScale().x;
        const Rect numbersHome = Moved(*shown, {-current, 0});
        const Rect home = numbersHome.Union(NumbersLane(*tag));
        // A step aside never takes the numbers past the screen's side: near it they go the other way, and where
        // neither way has room they stay, for the spread of the numbers to find them a place on the screen.
        const auto staysOnScreen = [&](float by) { return Within(screen, Moved(numbersHome, {by, 0})); };
        float shift = SlideClear(home, party);
        if (shift != 0 && !staysOnScreen(shift)) {
            const float otherWay = SlideClear(home, party, shift < 0);
            shift = staysOnScreen(otherWay) ? otherWay : 0;
        }
        // While they must step aside they keep the way that they took, so that none jumps back and forth.
        if (shift != 0 && current != 0 && staysOnScreen(current) && SlideClear(Moved(home, {current, 0}), party) == 0) {
            continue;
        }
        numbers->SetLocalPosition({LocalShift(*numbers, {shift, 0}).x, at.y, at.z});
    }
}

// Where monsters crowd, the numbers of one moment start in one place, and the moves above take neighbours to the same
// place beside the HUD or the party's names: each would print over the last. The earliest stays, and each later one
// goes to the nearest place beside those before it that leaves the HUD and the party's names clear; so does one that
// the step aside from the party's names has taken under the HUD, and one that would be cut at the screen's side: a
// large number is wider than the room that its actor's tags keep on the screen, and the step aside from the names may
// take it past the side. A number keeps the place it took while that stays clear, so that none jumps about as it rises.
void CharacterInfoTagManager::SpreadCrowdedNumbers() {
    crowd.clear();
    for (const Ref<CharacterInfoTag>& tag : charInfoTags) {
        if (!tag->target || tag->tagType != TAG_TYPE::HP_GAUGE || !tag->node->ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < tag->DamageTextList.size(); ++i) {
            const Ref<Node>& spot = tag->numberSpots[i];
            const Vec2 shift = SpotShift(*spot);
            if (!Shows(*tag->DamageTextList[i])) {
                if (shift != Vec2::Zero) spot->SetLocalPosition(Vec3::Zero);
                continue;
            }
            crowd.push_back({spot, tag->numberSerials[i], Moved(SettledBox(*tag->DamageTextList[i]), -shift), shift});
        }
    }
    if (crowd.empty()) return;
    std::ranges::sort(crowd, {}, &CrowdedNumber::serial);

    crowdParty = {BlockOf(PlayerControl::Instance.Get()), BlockOf(MercenaryControl::Instance.Get()),
                  BlockOf(PetControl::Instance.Get())};
    const Rect screen = UiScreen::Box();
    const Rect inside = Shrunk(screen, kNumberEdgeGap);
    crowdPlaced.clear();
    for (const CrowdedNumber& number : crowd) {
        Vec2 shift;
        if (screen.Overlaps(number.home)) {
            // Also one alone: stepping aside from the party's names may have taken it under a piece of the HUD.
            GatherNear(number.home, kCrowdReach, true);
            const Rect kept = Moved(number.home, number.shift);
            if (number.shift != Vec2::Zero && Within(inside, kept) && IsClearOfAll(kept)) {
                shift = number.shift;
            } else if (!Within(inside, number.home) || !IsClearOf(number.home, crowdNear)) {
                shift = CrowdPlace(number.home, inside);
            }
        }
        if (shift != number.shift) {
            number.spot->SetLocalPosition(LocalShift(*number.spot, shift));
            shift = SpotShift(*number.spot);
        }
        crowdPlaced.push_back(Moved(number.home, shift));
    }
}

std::size_t CharacterInfoTagManager::GatherNear(const Rect& home, float reach, bool withTheRest) {
    const Vec2 by = home.Size() * reach;
    const Rect near{home.x - by.x, home.y - by.y, home.width + 2 * by.x, home.height + 2 * by.y};
    crowdNear.clear();
    for (const Rect& other : crowdPlaced) {
        if (near.Overlaps(other)) crowdNear.push_back(other);
    }
    const std::size_t numbers = crowdNear.size();
    if (numbers == 0 && !withTheRest) return numbers;
    if (UiManager::Instance) RefreshCovers();
    for (const Rect& cover : covers) {
        if (near.Overlaps(cover)) crowdNear.push_back(cover);
    }
    for (const std::optional<Rect>& names : crowdParty) {
        if (names && near.Overlaps(*names)) crowdNear.push_back(*names);
    }
    return numbers;
}

bool CharacterInfoTagManager::IsClearOfAll(const Rect& box) const {
    const auto isOver = [&](const std::optional<Rect>& names) { return names && box.Overlaps(*names); };
    return IsClearOf(box, crowdPlaced) && IsClearOf(box, covers) && std::ranges::none_of(crowdParty, isOver);
}

Vec2 CharacterInfoTagManager::CrowdPlace(const Rect& home, const Rect& screen) {
    // A place that the search finds may lie beyond what it looked at, and under something there: it looks farther.
    // Where there is no room, the number stays where the moves before put it, clear of the HUD, only brought onto the
    // screen.
    for (float reach = kCrowdReach; reach <= kFarthestCrowdReach; reach *= 2) {
        if (reach > kCrowdReach) GatherNear(home, reach, true);
        const std::optional<Vec2> found = NearestFreeShift(home, crowdNear, screen, crowdXs, crowdYs);
        if (!found) break;
        if (IsClearOfAll(Moved(home, *found))) return *found;
    }
    return OntoScreen(home, screen);
}

}  // namespace vorlane
