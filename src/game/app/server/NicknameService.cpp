/*
 * Reserves nicknames through a cloud function and brings the device into line with its one-word
 * answer. A name the player picks goes through ClaimAndApply, which stores it only after "ok"; a
 * name already on the device goes through EnsureClaimedOnLogin, which may replace it with the one
 * in the cloud profile or with the default. Two preferences remember names that need no further
 * claim. The ticket half counts changes and spends a ticket once the free ones are used up.
 */
#include "game/app/server/NicknameService.h"

#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/S2Guard.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

struct Refusal {
    std::string_view word;
    std::string_view key;
    std::string_view english;
};

constexpr std::array<Refusal, 6> kRefusals = {{
    {"duplicated", "UI_Nickname_Not_Message2", "This nickname is already taken."},
    {"prohibited", "UI_Nickname_Not_Message3", "This nickname contains a prohibited word."},
    {"invalid", "UI_Nickname_Not_Message4", "Nicknames must be 3-10 letters or numbers."},
    {"reserved", "UI_Nickname_Reserved", "This nickname cannot be used."},
    {"blocked", "UI_Nickname_Blocked", "This account is restricted."},
    {"no_auth", "UI_Nickname_NoAuth", "Please sign in first."},
}};
constexpr Refusal kOtherRefusal = {"", "UI_Nickname_Network", "Please check your network connection and try again."};

void Remember(const char* key, const std::string& nick) {
    Preferences::SetString(key, nick);
    Preferences::Flush();
}

}  // namespace

void NicknameService::Claim(const std::string& nick, const std::function<void(const std::string&)>& onResult) {
    if (!AuthHelper::IsLoggedIn()) return onResult("no_auth");

    // The snapshot is taken now, before the token is fetched, so the request and the check of the
    // answer both refer to the character that asked, even if the player switches meanwhile.
    Cloud::Auth().GetIdToken([=, snap = ServerContext::Capture()](const CloudResult& token) {
        Json request = Json::Object({{"nick", nick}, {"idToken", token.value.AsText()}});
        if (snap.Server == ServerContext::S2) request = ServerContext::Tag(request, snap);

        Cloud::Functions().Call("claimNickname", request, [=](const CloudResult& answer) {
            // An answer for another character says nothing about the one that is here now.
            const bool usable = answer.Ok() && answer.value.Has("result") && snap.Cid == ServerContext::Cid();
            onResult(usable ? answer.value["result"].ToText() : "unavailable");
        });
    });
}

void NicknameService::ClaimAndApply(const std::string& nick, const Callback& success, const Callback& failed,
                                    bool markChanged) {
    Claim(nick, [=](const std::string& word) {
        if (word == "ok") {
            // The flush in SetNickname writes these two changes along with the name, so none is
            // made here.
            Preferences::SetString(KEY_CLAIMED, nick);
            Preferences::DeleteKey(KEY_DUPKEEP);
            LocalDataManager::Instance()->SetNickname(nick, success, markChanged);
            return;
        }
        ShowMsg(ResultText(word));
        if (failed) failed();
    });
}

void NicknameService::EnsureClaimedOnLogin() {
    const Ref<AccountManager> account = AccountManager::Existing();
    const std::string nick = account ? account->NickName : Preferences::GetString(LocalDataManager::KEY_NICKNAME);
    if (IsBlank(nick) || nick == "???" || nick == DEFAULT_NICK) return;
    // A name equal to either mark was settled earlier, so an ordinary start makes no cloud call.
    if (nick == Preferences::GetString(KEY_CLAIMED) || nick == Preferences::GetString(KEY_DUPKEEP)) return;

    // After any other answer the next start asks again.
    Claim(nick, [nick](const std::string& word) {
        if (word == "ok") Remember(KEY_CLAIMED, nick);
        if (word == "duplicated") RevertToServerNick(nick);
        if (word == "reserved") ApplyRevert(DEFAULT_NICK, nick);
    });
}

void NicknameService::RevertToServerNick(const std::string& localNick) {
    if (!AuthHelper::IsLoggedIn()) return ApplyRevert(DEFAULT_NICK, localNick);

    const std::string path = "user_profiles/" + S2Guard::ProfileKey(AuthHelper::CurrentUserId());
    Cloud::Documents().Get(path, [localNick, cid = ServerContext::Cid()](const CloudResult& profile) {
        // A failed read changes nothing and stores no mark, so the next login claims the name
        // again.
        if (!profile.Ok() || cid != ServerContext::Cid()) return;

        const std::string known = profile.value["nickname"].ToText();
        // The profile carries the same name, so the duplicate stays, and the mark keeps later
        // logins from asking about it.
        if (known == localNick) return Remember(KEY_DUPKEEP, localNick);
        ApplyRevert(IsBlank(known) ? DEFAULT_NICK : known, localNick);
    });
}

void NicknameService::ApplyRevert(const std::string& toNick, const std::string& fromNick) {
    if (toNick == fromNick) return;
    // A revert is not counted: false leaves the changed mark alone, and NickChangeTicket is not
    // told, so no free change or ticket is used up.
    LocalDataManager::Instance()->SetNickname(toNick, {}, false);

    constexpr std::string_view kNotice =
        "Your nickname is used by another player, so it was changed back. Please set a new nickname.";
    ShowMsg(UiText::Get("UI_Nickname_Reverted", kNotice, kNotice));
}

void NicknameService::ShowMsg(const std::string& text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text);
}

std::string NicknameService::ResultText(std::string_view word) {
    const auto found = std::ranges::find(kRefusals, word, &Refusal::word);
    const Refusal& refusal = found != kRefusals.end() ? *found : kOtherRefusal;
    return UiText::Get(refusal.key, refusal.english, refusal.english);
}

// ---- NickChangeTicket ----

int NickChangeTicket::Count() {
    // The default of -1 tells a missing count from a stored 0. Only a missing or negative one
    // falls through to the old flag, where a changed name counts as 1 and leaves one more free
    // change.
    if (const int stored = Preferences::GetInt(COUNT_KEY, -1); stored >= 0) return stored;
    // A save from before changes were counted tells only whether there was one.
    const Ref<AccountManager> account = AccountManager::Existing();
    return account && account->IsChangedNickName ? 1 : 0;
}

int NickChangeTicket::Have() {
    const Ref<AccountManager> account = AccountManager::Existing();
    const auto stack = account ? FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, TICKET_KEY) : nullptr;
    return stack ? stack->Count : 0;
}

bool NickChangeTicket::OnChanged() {
    // Decided before the count rises: at a count of 1 this change is still free, but after the
    // step to 2 NeedTicket would be true and a held ticket would be spent.
    const bool spends = NeedTicket() && Have() >= 1;
    if (spends) NetworkManager::Instance()->UseMaterial({TICKET_KEY}, {1});
    // Saturating, so the count cannot overflow to a negative number, which Count would take for a
    // missing one.
    Preferences::SetInt(COUNT_KEY, SaturatingAdd(Count(), 1));
    Preferences::Flush();
    return spends;
}

}  // namespace vorlane
