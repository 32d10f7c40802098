#pragma once

#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "game/app/server/ServerContext.h"

namespace vorlane {

class UIPopup;
struct ProfileData;
struct RankerInfo;

/// The rules that differ on server 2.
class S2Guard {
public:
    static bool On() { return ServerContext::IsS2(); }

    /// On server 2, `payload` with "cid" and, unless it has one, "ver". A null payload stays null.
    static Json TagCid(Json payload) { return TagCid(std::move(payload), ServerContext::Capture()); }
    static Json TagCid(Json payload, const ServerContext::Snapshot& snap);

    /// The key of the player's public records: the character id on server 2, `uid` on server 1.
    static std::string ProfileKey(const std::string& uid);
    /// The character id on server 2; empty on server 1.
    static std::string CaptureCid();
    static bool IsMyProfile(const ProfileData* profile);
    static bool IsMyRanker(const RankerInfo* ranker);

    // On server 2 these two tell the player to use server 1, and answer true.
    static bool BlockSocialLink();
    static bool BlockWebShop();
    /// Asked before any popup opens. None is barred.
    static bool BlockPopup(Ref<UIPopup> /*popup*/) { return false; }

    /// Opens an information popup, at most once a second.
    static void Notice(std::string_view key, std::string_view korean, std::string_view english);
};

}  // namespace vorlane
