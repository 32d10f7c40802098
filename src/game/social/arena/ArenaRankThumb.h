#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Ref.h"

namespace vorlane {

class Sprite;
struct RankerInfo;

/// The pictures of a ranker in a cell of the arena's board: at once those that the board's entry carries, then those
/// of his current profile, read once for each ranker and kept, so that scrolling and reopening read nothing again.
class ArenaRankThumb {
public:
    /// Draws a picture and a side picture into the cell: (picture, side, image name, side image name).
    using Setter = std::function<void(Ref<Sprite>, Ref<Sprite>, const std::string&, const std::string&)>;

    static constexpr float HIT_TTL = 1800;  ///< Seconds before a found profile is read again.
    static constexpr float MISS_TTL = 600;  ///< Seconds before one not found or not read is tried again.
    static constexpr std::size_t PRUNE_AT = 64;

    struct Entry {
        bool hit = false;
        std::string img;
        std::string side;
        float retryAt = 0;
    };

    static void Show(Ref<Sprite> charImg, Ref<Sprite> sideImg, const std::shared_ptr<RankerInfo>& ranker,
                     const Setter& set);
    /// The profile as cached for that ranker; null before any answer.
    static const Entry* Cached(const std::string& uid);
    /// Whether a read for that ranker is in flight.
    static bool Pending(const std::string& uid);

private:
    static void Draw(Ref<Sprite> charImg, Ref<Sprite> sideImg, const RankerInfo& board, const Entry* entry,
                     const Setter& set);
    static void Apply(Ref<Sprite> charImg, Ref<Sprite> sideImg, const std::string& img, std::string side,
                      const Setter& set);
    static void Prune();
    static void Answer(const std::string& uid, const std::shared_ptr<RankerInfo>& info);
};

}  // namespace vorlane
