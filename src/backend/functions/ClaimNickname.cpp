#include <algorithm>

#include "backend/functions/Functions.h"
#include "backend/services/Characters.h"
#include "base/Strings.h"
#include "base/Unicode.h"

namespace vorlane::backend {
namespace {

constexpr size_t kMinLength = 3;
constexpr size_t kMaxLength = 10;

bool IsWellFormed(const std::string& nickname) {
    const size_t length = Utf16Length(nickname);
    return length >= kMinLength && length <= kMaxLength && std::ranges::all_of(DecodeUtf8(nickname), IsLetterOrDigit);
}

bool AnyWord(const Json& words, const std::string& nickname, bool (*matches)(std::string_view, std::string_view)) {
    return std::ranges::any_of(
        words.Items(), [&](const Json& word) { return !word.AsText().empty() && matches(nickname, word.AsText()); });
}

std::string_view Judge(const Tree& tree, const std::string& uid, const std::string& nickname) {
    if (IsBlocked(tree, uid)) return "blocked";
    if (!IsWellFormed(nickname)) return "invalid";

    const Json rules = tree.Read(Path("moderation/nicknames"));
    if (nickname == kDefaultNickname || AnyWord(rules["reserved"], nickname, EqualsIgnoreCase)) return "reserved";
    if (AnyWord(rules["prohibited"], nickname, ContainsIgnoreCase)) return "prohibited";
    return tree.Read(NicknamePath(nickname)).AsText(uid) == uid ? "ok" : "duplicated";
}

Json NicknameOf(const Tree& tree, const std::string& cid) {
    return tree.Read(CharacterPath(cid) / "nickname");
}

/// A user's two characters may share a name, so it is free only when neither bears it.
void ReleaseIfUnused(Tree& tree, const std::string& uid, const std::string& nickname) {
    const auto bearsIt = [&](const std::string& cid) {
        return EqualsIgnoreCase(NicknameOf(tree, cid).AsText(), nickname);
    };
    if (std::ranges::none_of(CidsOf(uid), bearsIt)) tree.Write(NicknamePath(nickname), nullptr);
}

}  // namespace

Json ClaimNickname(const Call& call) {
    Tree& tree = call.services.tree;
    const std::string& uid = call.caller.uid;
    const std::string& nickname = call.data["nick"].AsText();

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
