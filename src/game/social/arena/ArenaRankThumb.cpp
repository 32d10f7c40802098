// The pictures of rankers on the arena's board, redrawn from their current profiles.

#include "game/social/arena/ArenaRankThumb.h"

#include <exception>
#include <map>

#include "base/RunState.h"
#include "engine/Time.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/social/arena/RankingManager.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr std::string_view kNpcPrefix = "npc_";

struct Thumbs {
    std::map<std::string, ArenaRankThumb::Entry> cache;
    // Redraws that wait for a read in flight, by uid. The presence of a key is what stops a second
    // read for the same ranker.
    std::map<std::string, std::vector<std::function<void()>>> pending;
    // The raw pointer is the key, and the Ref beside it tells whether that sprite still lives.
    std::map<Sprite*, std::pair<Ref<Sprite>, std::string>> bound;      ///< Which ranker each picture shows.
    std::map<Sprite*, std::pair<Ref<Sprite>, std::string>> _origSide;  ///< Each side picture's own sprite.
};

Thumbs thumbs;
const bool kKept = RunState::OnNewRun([] { thumbs = {}; });

float Now() {
    return static_cast<float>(Time::RealSinceStart());
}

}  // namespace

const ArenaRankThumb::Entry* ArenaRankThumb::Cached(const std::string& uid) {
    const auto found = thumbs.cache.find(uid);
    return found == thumbs.cache.end() ? nullptr : &found->second;
}

bool ArenaRankThumb::Pending(const std::string& uid) {
    return thumbs.pending.contains(uid);
}

void ArenaRankThumb::Prune() {
    // The maps are swept only once one of them has 64 entries, so most calls with a small board
    // cost two size checks.
    if (thumbs.bound.size() < PRUNE_AT && thumbs._origSide.size() < PRUNE_AT) return;
    for (auto* map : {&thumbs.bound, &thumbs._origSide}) {
        std::erase_if(*map, [](const auto& each) { return !each.second.first; });
    }
}

void ArenaRankThumb::Apply(Ref<Sprite> charImg, Ref<Sprite> sideImg, const std::string& img, std::string side,
                           const Setter& set) {
    // An empty side name falls back to the sprite's own image, noted in Show, so that a reused
    // cell does not keep the side picture of the ranker before.
    if (side.empty() && sideImg) {
        if (const auto found = thumbs._origSide.find(sideImg.Get()); found != thumbs._origSide.end()) {
            side = found->second.second;
        }
    }
    set(charImg, sideImg, img, side);
}

void ArenaRankThumb::Draw(Ref<Sprite> charImg, Ref<Sprite> sideImg, const RankerInfo& board, const Entry* entry,
                          const Setter& set) {
    std::string img = board.xbase ? board.xbase->ProfileImage : std::string();
    std::string side = board.xbase ? board.xbase->ProfileSideImage : std::string();
    if (entry && entry->hit) {
        // Each name replaces the board's only when it is not empty: a profile with a picture but
        // no side picture keeps the board's side picture.
        if (!entry->img.empty()) img = entry->img;
        if (!entry->side.empty()) side = entry->side;
    }
    Apply(charImg, sideImg, img, side, set);
}

void ArenaRankThumb::Show(Ref<Sprite> charImg, Ref<Sprite> sideImg, const std::shared_ptr<RankerInfo>& ranker,
                          const Setter& set) {
    if (!charImg || !set) return;
    Prune();
    if (sideImg) {
        // A destroyed sprite's place may have been taken by a new one.
        const auto known = thumbs._origSide.find(sideImg.Get());
        // The name is noted once for a living sprite, before the first draw. Noted again later, it
        // would be the name of a ranker's picture instead of the sprite's own.
        if (known == thumbs._origSide.end() || !known->second.first) {
            thumbs._origSide[sideImg.Get()] = {sideImg, sideImg->SpriteName()};
        }
    }
    const std::string uid = ranker ? ranker->uid : std::string();
    // Bound before any of the returns below, so that a redraw still waiting for the cell's former
    // ranker sees another uid and leaves the cell alone.
    thumbs.bound[charImg.Get()] = {charImg, uid};
    if (!ranker || !ranker->xbase) return;

    const Ref<RankingManager> rankings = RankingManager::Instance;
    const Ref<AccountManager> account = AccountManager::Existing();
    // The board names the player by his score key, which on server 2 is not his user id.
    if (rankings && account && uid == rankings->ScoreKey()) {
        return Apply(charImg, sideImg, account->CharacterProfileImage, account->CharacterProfileSideImage, set);
    }
    const Entry* entry = uid.empty() ? nullptr : Cached(uid);
    Draw(charImg, sideImg, *ranker, entry, set);

    if (uid.empty() || uid.starts_with(kNpcPrefix) || !rankings || !rankings->IsReady()) return;
    // An entry past its time has been drawn above and is now read again. Found at second 100, it
    // has retryAt 1900: a call at 1500 ends here, one at 2000 goes on.
    if (entry && Now() < entry->retryAt) return;

    // Runs when the answer comes; by then the cell may be destroyed or bound to another ranker,
    // hence the two checks.
    auto redraw = [charImg, sideImg, ranker, uid, set] {
        if (!charImg) return;
        const auto bound = thumbs.bound.find(charImg.Get());
        if (bound == thumbs.bound.end() || bound->second.second != uid) return;
        if (const Entry* cached = Cached(uid)) Draw(charImg, sideImg, *ranker, cached, set);
    };
    if (const auto waiting = thumbs.pending.find(uid); waiting != thumbs.pending.end()) {
        waiting->second.push_back(std::move(redraw));
        return;
    }
    // Must be stored before the fetch, because Answer ignores a uid that has no pending entry,
    // even if it is called at once.
    thumbs.pending[uid] = {std::move(redraw)};
    try {
        rankings->FetchCanonicalProfile(uid, [uid](std::shared_ptr<RankerInfo> info) { Answer(uid, info); });
    } catch (const std::exception&) {
        // A throw counts as a failed read. Otherwise the uid would stay pending and later calls
        // would only join a queue that nobody empties.
        Answer(uid, nullptr);
    }
}

void ArenaRankThumb::Answer(const std::string& uid, const std::shared_ptr<RankerInfo>& info) {
    const auto waiting = thumbs.pending.find(uid);
    // The first answer takes the entry away, so a second one for the same read does nothing.
    if (waiting == thumbs.pending.end()) return;
    // The list is moved out and its entry erased before anything runs, so a redraw that leads back
    // to Show cannot change the list being walked.
    const std::vector<std::function<void()>> redraws = std::move(waiting->second);
    thumbs.pending.erase(waiting);

    const float now = Now();
    // The cache is written before the redraws run, since they take their pictures from it.
    if (info && info->xbase) {
        thumbs.cache[uid] = {.hit = true,
                             .img = info->xbase->ProfileImage,
                             .side = info->xbase->ProfileSideImage,
                             .retryAt = now + HIT_TTL};
    } else if (const auto cached = thumbs.cache.find(uid); cached != thumbs.cache.end()) {
        // A failed re-read keeps the old pictures and only puts off the next try by 600 seconds.
        cached->second.retryAt = now + MISS_TTL;
    } else {
        // With `hit` false, Draw stays with the board's own pictures until the retry.
        thumbs.cache[uid] = {.hit = false, .retryAt = now + MISS_TTL};
    }
    for (const auto& redraw : redraws) {
        try {
            redraw();
        } catch (const std::exception&) {
            // The other cells are drawn all the same.
        }
    }
}

}  // namespace vorlane
