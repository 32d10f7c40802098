#pragma once

#include <array>
#include <string>

#include "backend/services/Services.h"

/// A user has one character on each of the two servers. Its id is the user's on server 1, and has "_s2" added on
/// server 2, where it exists only once "characters/<cid>" does.
namespace vorlane::backend {

std::string Server2Cid(const std::string& uid);
std::array<std::string, 2> CidsOf(const std::string& uid);
bool OwnsCharacter(const std::string& uid, const std::string& cid);

/// {"state", "frozen", "createdAt", "nickname"}; the operator sets the first two.
Path CharacterPath(const std::string& cid);
Path SavePath(const std::string& cid);
Path SessionPath(const std::string& cid);
Path ProfilePath(const std::string& cid);
/// Holds the id of the user who has claimed the name, under its look-alike key: one entry for all the names that
/// look like it.
Path NicknamePath(const std::string& nickname);
/// Where a name claimed before names were compared by their look-alike key is held: under its lower case.
Path LowerCaseNicknamePath(const std::string& nickname);
/// Where a claim was stored while names were compared by their skeleton alone.
Path SkeletonNicknamePath(const std::string& nickname);
/// Frees the user's claims of the name, at both places; a claim that another user holds there stays.
void ReleaseNickname(Tree& tree, const std::string& uid, const std::string& nickname);

inline constexpr char kActiveState[] = "active";
/// What every player is called who has no name of his own.
inline constexpr char kDefaultNickname[] = "모험가";
/// The name that the character claimed, which no call can change; the name everybody starts with while it has none.
std::string ClaimedNickname(const Services& services, const std::string& cid);

/// A switch as an operator may write it: true, a number other than 0, or the text "true".
bool IsSwitchedOn(const Json& value);

bool IsBlocked(const Tree& tree, const std::string& uid);
bool HasServer2Character(const Tree& tree, const std::string& uid);
/// Open to everybody, or to this user as a tester.
bool IsServer2OpenTo(const Tree& tree, const std::string& uid);

/// Why the user cannot enter server 2 with this version of the game: "blocked", "closed", "old_version" or
/// "character_<state>". Empty when he can.
std::string Server2Obstacle(const Tree& tree, const std::string& uid, const std::string& version);
/// Throws that reason as a Refusal, with "server_closed" for "closed".
void RequireServer2Entry(const Tree& tree, const std::string& uid, const std::string& version);

/// Removes all that is stored about the user's characters and frees their nicknames.
void EraseCharacters(Services& services, const std::string& uid);

}  // namespace vorlane::backend
