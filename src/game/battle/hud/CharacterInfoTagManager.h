#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/battle/hud/CharacterInfoTag.h"

namespace vorlane {

/// What the search for a place clear of the HUD keeps between actors and frames, so that it allocates nothing.
struct PlaceSearch {
    std::vector<Vec2> places;  ///< Still to look at, nearest first.
    std::vector<Vec2> seen;

    /// Forgets every place seen, for the next search.
    void Begin();
    /// Whether a place nearer than `near` to this one has been seen. `near` is at most `kCell`.
    bool Seen(Vec2 place, float near) const;
    void MarkSeen(Vec2 place);

    /// The most places that one search may mark.
    static constexpr std::size_t kMostSeen = 512;
    /// The places seen lie in cells of this size, so that a place is compared only with those of its own cell and the
    /// eight around it.
    static constexpr float kCell = 0.5f;

private:
    struct Slot {
        std::int64_t cell = 0;
        std::uint32_t generation = 0;
        std::uint32_t first = 0;  ///< The latest place seen in it.
    };
    static constexpr std::size_t kSlots = 4 * kMostSeen;
    static constexpr std::uint32_t kNone = UINT32_MAX;
    static std::int64_t CellOf(Vec2 place);
    /// The cell's slot, or the empty one where it would go.
    std::size_t SlotOf(std::int64_t cell) const;

    std::vector<Slot> slots = std::vector<Slot>(kSlots);
    std::vector<std::uint32_t> before;  ///< For each place seen, the one seen before it in its cell, or `kNone`.
    std::uint32_t generation = 0;
};

/// Where the search put a block of tags, among the HUD's pieces as they were found last.
struct FoundPlace {
    Rect block;
    Rect screen;
    Vec2 shift;
};

/// One number that is shown now, as the spreading of a crowd of numbers sees it.
struct CrowdedNumber {
    Ref<Node> spot;
    std::uint64_t serial = 0;
    Rect home;   ///< Where it is before it steps aside from the others, on the screen.
    Vec2 shift;  ///< How far aside its spot stood in the last frame, on the screen.
};

/// Owns the pool of overhead tags, hands them to actors, and keeps each over its actor.
class CharacterInfoTagManager : public Component {
public:
    static inline Ref<CharacterInfoTagManager> Instance;

    /// Enough for the party, an opponent and the most crowded defence wave.
    static constexpr std::size_t kPoolSize = 100;

    /// The pool, under this component's node. A tag is made when an actor needs one and none is free, up to
    /// `kPoolSize`, and is kept for the next: a battle's actors need a fraction of the most.
    std::vector<Ref<CharacterInfoTag>> charInfoTags;

    /// Gives the actor a fresh tag of that type, if the pool has one left.
    void SetCharInfoTag(Ref<ObjectControl> actor, TAG_TYPE type);
    /// Empty for an actor of a kind that has none.
    static std::string GetNickName(Ref<ObjectControl> actor);
    static std::string GetLevel(Ref<ObjectControl> actor);
    /// Rewrites the hero's nickname and title.
    void RefreshPlayerProfileTags();
    /// Takes every tag back into the pool.
    void InitCharInfoTags();
    /// Applies the player's show-tags setting to every tag.
    void SetActiveTags();
    void SetPositionCharInfoTags();

private:
    void OnCreate() override;
    /// Where no picture is made, the tags wait for a look (`FrameLoop::Sight`) before they are placed.
    void OnLateFrame() override;
    /// After the camera has moved, so that the tags do not trail their actors.
    int LatePriority() const override { return 1000; }

    /// Moves the tags of the hero and its companions out from under the HUD's pieces, and the companions' aside where
    /// they would cover the hero's, or each other's.
    void KeepThePartyClear(const Camera& camera);
    /// Moves one of the party's blocks of tags, when its actor is in sight, out from under the HUD's pieces and those
    /// of the party placed before it, and back inside the screen. Gives the block where it ends.
    std::optional<Rect> ClearOfTheHud(const ObjectControl* actor, std::optional<Rect> block, const Camera& camera,
                                      const Rect& screen);
    /// Moves the tags of every other actor in sight out from under the HUD's pieces and back inside the screen.
    void KeepClearOfTheHud(const Camera& camera);
    /// Moves the numbers of every actor but the hero aside where they would float over the names of the hero and its
    /// companions.
    void KeepNumbersClearOfTheParty();

    /// Moves numbers aside, nearest first, where they would lie over one shown before them; the last of the moves, so
    /// that none of the others undoes it.
    void SpreadCrowdedNumbers();
    /// Puts what lies near the number's place into `crowdNear`: the numbers placed before it, and with them, or when
    /// asked, the HUD's pieces and the party's names. Gives how many of them are numbers, which come first.
    std::size_t GatherNear(const Rect& home, float reach, bool withTheRest);
    /// The nearest move that takes the number clear of all and wholly onto the screen, or else only onto the screen.
    Vec2 CrowdPlace(const Rect& home, const Rect& screen);
    /// Clear of the numbers placed so far, the HUD's pieces and the party's names.
    bool IsClearOfAll(const Rect& box) const;

    /// Finds the HUD's pieces again when they are some frames old, or the screen has just changed its size.
    void RefreshCovers();
    /// The move that takes an actor's block clear of the HUD's pieces: the one found in the last frame for a block in
    /// the same place, while the pieces are the same, or else a new search's.
    Vec2 PlaceClearOfCovers(const Rect& block, const Rect& screen);

public:
    /// A sixth of a second at the usual frame rate: a piece that comes or goes pushes the tags aside that much later.
    static constexpr int kCoverFrames = 10;

private:
    std::vector<Rect> covers;  ///< Of the HUD, kept across frames.
    PlaceSearch placeSearch;
    // The places found in this frame and the last: most actors stand still between two frames, and the search costs
    // more than all else that places the tags.
    std::vector<FoundPlace> placesFound;
    std::vector<FoundPlace> placesBefore;
    std::vector<Rect> showing;      ///< The level-up show's pieces, found again each frame.
    std::vector<Rect> partyPlaced;  ///< The show's pieces and the party's blocks placed so far in this frame.
    std::vector<Rect> partyCovers;  ///< The HUD's pieces with those.
    // The spreading's lists, kept across frames.
    std::vector<CrowdedNumber> crowd;
    std::vector<Rect> crowdPlaced;
    std::vector<Rect> crowdNear;
    std::array<std::optional<Rect>, 3> crowdParty;  ///< The names of the hero and its companions.
    std::vector<float> crowdXs;
    std::vector<float> crowdYs;
    bool coversLooked = false;  ///< In this frame.
    bool placeAwaited = false;  ///< Frames have passed, unseen, since the tags were placed.
    int coversAge = kCoverFrames;
    int coversSettling = 0;  ///< Frames still to find them in, after a change of the screen's size.
    Vec2 coversScreen;
    int coversFeedRows = 0;           ///< The rows that the feed had shown when they were found.
    std::optional<Rect> coversMeter;  ///< Where the damage meter was shown then.
};

}  // namespace vorlane
