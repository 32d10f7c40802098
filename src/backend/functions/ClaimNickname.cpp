#include <algorithm>

#include "backend/functions/Functions.h"
#include "backend/services/Characters.h"
#include "base/Unicode.h"

namespace vorlane::backend {
namespace {

constexpr size_t kMinLength = 3;
constexpr size_t kMaxLength = 10;

/// Letters and digits that show: a Hangul filler is a letter to Unicode, but leaves a blank name.
bool IsWellFormed(const std::string& nickname) {
    const size_t length = Utf16Length(nickname);
    return length >= kMinLength && length <= kMaxLength && std::ranges::all_of(DecodeUtf8(nickname), [](char32_t code) {
               return IsLetterOrDigit(code) && !IsInvisible(code);
           });
}

/// Whether the key of a listed word, by `matches`, meets the name's key.
bool AnyWord(const Json& words, const std::string& key, bool (*matches)(std::string_view, std::string_view)) {
    return std::ranges::any_of(words.Items(), [&](const Json& word) {
        const std::string wordKey = LookAlikeKey(word.AsText());
        return !wordKey.empty() && matches(key, wordKey);
    });
}

bool IsTakenBySomeoneElse(const Tree& tree, const std::string& uid, const std::string& nickname) {
    return tree.Read(NicknamePath(nickname)).AsText(uid) != uid ||
           tree.Read(SkeletonNicknamePath(nickname)).AsText(uid) != uid ||
           tree.Read(LowerCaseNicknamePath(nickname)).AsText(uid) != uid;
}

std::string_view Judge(const Tree& tree, const std::string& uid, const std::string& nickname) {
    if (IsBlocked(tree, uid)) return "blocked";
    if (!IsWellFormed(nickname)) return "invalid";

    const std::string key = LookAlikeKey(nickname);
    const Json rules = tree.Read(Path("moderation/nicknames"));
    const auto contains = [](std::string_view a, std::string_view b) { return a.find(b) != std::string_view::npos; };
    // A reserved word is refused within a name too ("admin1" is no less the operator's than "admin").
    if (key == LookAlikeKey(kDefaultNickname) || AnyWord(rules["reserved"], key, contains)) return "reserved";
    if (AnyWord(rules["prohibited"], key, contains)) return "prohibited";
    // Letters of several scripts make names that pass for others ("Tоmkadо" with Cyrillic o's).
    if (MixesScripts(nickname)) return "invalid";
    return IsTakenBySomeoneElse(tree, uid, nickname) ? "duplicated" : "ok";
}

Json NicknameOf(const Tree& tree, const std::string& cid) {
    return tree.Read(CharacterPath(cid) / "nickname");
}

/// A user's two characters may share a name, so it is free only when neither bears one that looks like it.
void ReleaseIfUnused(Tree& tree, const std::string& uid, const std::string& nickname) {
    const std::string key = LookAlikeKey(nickname);
    const auto bearsIt = [&](const std::string& cid) { return LookAlikeKey(NicknameOf(tree, cid).AsText()) == key; };
    if (std::ranges::none_of(CidsOf(uid), bearsIt)) ReleaseNickname(tree, uid, nickname);
}

}  // namespace

Json ClaimNickname(const Call& call) {
    Tree& tree = call.services.tree;
    const std::string& uid = call.caller.uid;
    // A precomposed letter and its decomposed form are one name, kept composed.
    const std::string nickname = Nfc(call.data["nick"].AsText());

    const std::string_view result = Judge(tree, uid, nickname);
    if (result == "ok") {
        const Json former = NicknameOf(tree, call.cid);
        tree.Write(NicknamePath(nickname), uid);
        tree.Write(CharacterPath(call.cid) / "nickname", nickname);
        call.services.documents.Merge(ProfilePath(call.cid), Json::Object({{"nickname", nickname}}));
        if (former.IsText()) ReleaseIfUnused(tree, uid, former.AsText());
    }
    return Json::Object({{"result", result}});
}

}  // namespace vorlane::backend
