#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorlane {

/// Keeps nicknames unique: a name is taken on the device only once the backend has reserved it.
class NicknameService {
public:
    using Callback = std::function<void()>;

    /// Never claimed, and what a player falls back to.
    static constexpr const char* DEFAULT_NICK = "모험가";
    /// The preference that holds the name which the backend confirmed last.
    static constexpr const char* KEY_CLAIMED = "Local_NickClaimed";
    /// The preference that holds a duplicate which the player's profile has too, and which therefore stays.
    static constexpr const char* KEY_DUPKEEP = "Local_NickDupKeep";

    /// Answers with the backend's word, or with "no_auth" or "unavailable".
    static void Claim(const std::string& nick, const std::function<void(const std::string& word)>& onResult);
    /// A refusal is told to the player.
    static void ClaimAndApply(const std::string& nick, const Callback& success, const Callback& failed,
                              bool markChanged);
    /// Claims a name that was set while no claim could be made, and takes it away if it is somebody else's.
    static void EnsureClaimedOnLogin();
    static std::string ResultText(std::string_view word);

private:
    static void RevertToServerNick(const std::string& localNick);
    static void ApplyRevert(const std::string& toNick, const std::string& fromNick);
    static void ShowMsg(const std::string& text);
};

/// What a change of nickname costs: nothing at first, and later one ticket.
class NickChangeTicket {
public:
    static constexpr int TICKET_KEY = 2506;
    static constexpr int FREE_CHANGES = 2;
    static constexpr const char* COUNT_KEY = "Local_NickChangeCount";

    /// The changes so far.
    static int Count();
    static bool NeedTicket() { return Count() >= FREE_CHANGES; }
    static int Cost() { return NeedTicket() ? 1 : 0; }
    static int Have();
    static bool CanChange() { return Have() >= Cost(); }
    /// Counts a change that has succeeded. Returns whether it has spent a ticket.
    static bool OnChanged();
};

}  // namespace vorlane
