/*
 * Works out which characters a user has and where their data lies, and decides from the tree
 * whether he may enter server 2. The checks keep nothing between calls, so a change by the
 * operator counts at the next one. Entry is settled by one function that names the first obstacle,
 * which another turns into a Refusal.
 */
#include "backend/services/Characters.h"

#include "arcade/FeatureTuning.h"
#include "backend/protocol/Refusal.h"
#include "base/Strings.h"
#include "base/Unicode.h"

namespace vorlane::backend {

std::string Server2Cid(const std::string& uid) {
    return uid + "_s2";
}

std::array<std::string, 2> CidsOf(const std::string& uid) {
    return {uid, Server2Cid(uid)};
}

bool OwnsCharacter(const std::string& uid, const std::string& cid) {
    // Without the test for an empty id, an empty cid would belong to a caller who has none.
    return !uid.empty() && (cid == uid || cid == Server2Cid(uid));
}

Path CharacterPath(const std::string& cid) {
    return Path("characters") / cid;
}

Path SavePath(const std::string& cid) {
    return Path("saves") / cid;
}

Path SessionPath(const std::string& cid) {
    return Path("sessions") / cid;
}

Path ProfilePath(const std::string& cid) {
    return Path("user_profiles") / cid;
}

std::string ClaimedNickname(const Services& services, const std::string& cid) {
    const Json claimed = services.tree.Read(CharacterPath(cid) / "nickname");
    if (claimed.IsText() && !claimed.AsText().empty()) return claimed.AsText();
    // Claims made before the characters' records held them are on the profile, where only a claim can put them.
    const Json profile = services.documents.Get(ProfilePath(cid));
    if (profile["nickname"].IsText() && !profile["nickname"].AsText().empty()) return profile["nickname"].AsText();
    return kDefaultNickname;
}

Path NicknamePath(const std::string& nickname) {
    return Path("nicknames") / LookAlikeKey(nickname);
}

Path SkeletonNicknamePath(const std::string& nickname) {
    return Path("nicknames") / SkeletonKey(nickname);
}

Path LowerCaseNicknamePath(const std::string& nickname) {
    return Path("nicknames") / ToLower(nickname);
}

void ReleaseNickname(Tree& tree, const std::string& uid, const std::string& nickname) {
    for (const Path& path : {NicknamePath(nickname), SkeletonNicknamePath(nickname), LowerCaseNicknamePath(nickname)}) {
        // Only the user's own claims go. Where a name's keys are equal, the later rounds find the
        // entry gone already.
        if (tree.Read(path).AsText() == uid) tree.Write(path, nullptr);
    }
}

bool IsSwitchedOn(const Json& value) {
    return ReadServerSwitch(value);
}

bool IsBlocked(const Tree& tree, const std::string& uid) {
    // Whatever value is there blocks, even false; only removing the entry lifts it.
    return !tree.Read(Path("blocked") / uid).IsNull();
}

bool HasServer2Character(const Tree& tree, const std::string& uid) {
    // A record without a state, such as one with only a nickname, does not count as a character.
    return !tree.Read(CharacterPath(Server2Cid(uid)) / "state").IsNull();
}

bool IsServer2OpenTo(const Tree& tree, const std::string& uid) {
    return IsSwitchedOn(tree.Read(Path("config/servers/s2/open"))) ||
           IsSwitchedOn(tree.Read(Path("config/servers/s2/qa") / uid));
}

std::string Server2Obstacle(const Tree& tree, const std::string& uid, const std::string& version) {
    if (IsBlocked(tree, uid)) return "blocked";
    if (!IsServer2OpenTo(tree, uid)) return "closed";
    // A version equal to the least one passes.
    if (CompareVersions(version, ReadServerMinVersion(tree.Read(Path("config/servers/s2/minVersion")))) < 0) {
        return "old_version";
    }

    // A user without a character there reads as active, so a newcomer may enter. A state of
    // "banned" would give "character_banned".
    const std::string state = tree.Read(CharacterPath(Server2Cid(uid)) / "state").AsText(kActiveState);
    return state == kActiveState ? "" : "character_" + state;
}

void RequireServer2Entry(const Tree& tree, const std::string& uid, const std::string& version) {
    const std::string obstacle = Server2Obstacle(tree, uid, version);
    if (obstacle.empty()) return;
    throw Refusal(obstacle == "blocked" ? ErrorCode::PermissionDenied : ErrorCode::FailedPrecondition,
                  obstacle == "closed" ? "server_closed" : obstacle);
}

void EraseCharacters(Services& services, const std::string& uid) {
    Tree& tree = services.tree;
    const Path archives("saves_archive");
    for (const std::string& cid : CidsOf(uid)) {
        // Must be read before the loop below removes the record that holds it; the claim is filed
        // under the user's id for either character.
        const Json nickname = tree.Read(CharacterPath(cid) / "nickname");
        if (nickname.IsText()) ReleaseNickname(tree, uid, nickname.AsText());

        for (const char* root : {"characters", "saves", "saves_prev", "saves_prev_meta", "sessions", "mileage_log"}) {
            tree.Write(Path(root) / cid, nullptr);
        }
        // Archives are filed by generation first and character second, so each generation has to
        // be visited.
        for (const std::string& generation : tree.ChildKeys(archives)) tree.Write(archives / generation / cid, nullptr);

        services.documents.Set(ProfilePath(cid), nullptr);
        services.documents.DeleteCollection(Path("mailbox") / cid / "mails");
    }
}

}  // namespace vorlane::backend
