// What the guild's and the chat's screens do, for scripts: a guild's window is not in the game yet.
#include <charconv>
#include <optional>

#include "game/app/server/ServerContext.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/ChatManager.h"
#include "game/social/guild/GuildManager.h"
#include "platform/cloud/Cloud.h"
#include "programs/drive/GameCommands.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

/// A guild call that hears nothing for 30 s is tried once more, so its word may come some 62 s after it was asked; at
/// real speed a game second lasts at least a second, and this leaves a loaded machine's server room beyond both tries.
constexpr double kAnswerSeconds = 300;

// A missing manager and one whose tuning is not loaded fail alike, so the actions need no such
// test of their own.
GuildManager& Guild() {
    const Ref<GuildManager> guild = GuildManager::Existing();
    if (!guild || !guild->ConfigLoaded) throw UiPlayer::Failure("the guild has not read its tuning");
    return *guild;
}

/// Runs the game until the action's callback has given its word.
std::string AwaitWord(UiPlayer& player, const std::function<void(GuildManager::WordDone)>& action) {
    std::optional<std::string> word;
    // The callback's word is copied, and an empty word still counts as an answer because the
    // optional then holds a value.
    action([&](const std::string& answer) { word = answer; });
    if (!player.RunUntil([&] { return word.has_value(); }, kAnswerSeconds)) throw UiPlayer::Failure("no answer");
    return *word;
}

// Searches by the key that NameKey makes of the name, not by the name as typed. An answer that is
// no array, or an empty one, gives an empty id, which join turns into "no_guild"; silence is a
// failure instead.
std::string FindGuild(UiPlayer& player, const std::string& name) {
    std::optional<Json> found;
    DocumentQuery query{.collection = "guilds", .filters = {{"nameKey", "==", GuildManager::NameKey(name)}}};
    Cloud::Documents().Find(query, [&](const CloudResult& result) { found = result.value; });
    if (!player.RunUntil([&] { return found.has_value(); }, kAnswerSeconds)) throw UiPlayer::Failure("no answer");
    if (!found->IsArray() || found->Size() == 0) return {};
    return (*found)[0]["id"].AsText("");
}

// Keyed by id, so a guild without purchases gives an empty object, not null.
Json ShopBought(const GuildManager& guild) {
    Json bought = Json::Object();
    for (const auto& [id, count] : guild.ShopBought) bought.Set(id, count);
    return bought;
}

// Level and experience read 0 while the guild's Info is absent, so a 0 there does not prove a
// loaded guild. Pending is reported as a count only.
Json State(const GuildManager& guild) {
    return Json::Object({{"gid", guild.Gid},
                         {"role", guild.Role},
                         {"coin", guild.Coin},
                         {"lv", guild.Info ? guild.Info->lv : 0},
                         {"exp", guild.Info ? guild.Info->exp : 0},
                         {"buffLv", GuildManager::BuffLv()},
                         {"checkedIn", guild.CheckedInToday},
                         {"bossLeft", guild.BossLeft},
                         {"bossHp", guild.BossHp},
                         {"bossStage", guild.BossStage},
                         {"bossLastDmg", guild.BossLastDmg},
                         {"pending", static_cast<int>(guild.Pending().size())},
                         {"shopBought", ShopBought(guild)},
                         {"cid", ServerContext::Cid()}});
}

}  // namespace

Json GameCommands::Guild(UiPlayer& player, std::string_view action, std::string_view argument) {
    // The namespace is spelled out because inside this member the plain name would find
    // GameCommands::Guild itself.
    GuildManager& guild = vorlane::Guild();
    const std::string arg(argument);
    std::string word;
    if (action == "create") {
        word = AwaitWord(player, [&](auto done) { guild.Create(arg, "", false, 0, done); });
    } else if (action == "join") {
        const std::string gid = FindGuild(player, arg);
        // Without a matching guild, Join is not called.
        word = gid.empty() ? "no_guild" : AwaitWord(player, [&](auto done) { guild.Join(gid, done); });
    } else if (action == "checkin") {
        word = AwaitWord(player, [&](auto done) {
            // CheckIn and Donate answer with a word and a Json; the wrapper passes on the word
            // alone, which is all that AwaitWord takes.
            guild.CheckIn([done](const std::string& answer, const Json&) { done(answer); });
        });
    } else if (action == "donate") {
        word = AwaitWord(player, [&](auto done) {
            guild.Donate(arg, [done](const std::string& answer, const Json&) { done(answer); });
        });
    } else if (action == "boss") {
        // A battle of the guild boss that dealt this damage, reported as the battle's end does.
        word = AwaitWord(player, [&](auto done) { guild.BossEnter(done); });
        // from_chars leaves the value alone when it can read no number, so the 0 set here stands.
        // "1500" gives 1500, "1500x" also gives 1500, and an empty argument gives 0.
        double damage = 0;
        std::from_chars(arg.data(), arg.data() + arg.size(), damage);
        // Damage is reported only if the entry was granted. The word stays that of the entry,
        // since the report gives none back.
        if (word == "ok") guild.OnBossBattleEnd(damage, true);
    } else if (action == "leave") {
        word = AwaitWord(player, [&](auto done) { guild.Leave(done); });
    } else if (action == "refresh") {
        // Touch's callback carries no word, so a flag marks its arrival and "ok" means only that
        // it came.
        bool done = false;
        guild.Touch([&] { done = true; }, true);
        if (!player.RunUntil([&] { return done; }, kAnswerSeconds)) throw UiPlayer::Failure("no answer");
        word = "ok";
    } else if (action != "state") {
        throw UiPlayer::Failure("guild takes create, join, checkin, donate, boss, leave, refresh or state");
    }
    // Read after the action, so the fields show what it has changed by then. For the plain state
    // action the word is empty.
    Json answer = State(guild);
    answer.Set("word", word);
    return answer;
}

// Sending goes through the input field and the send button's handler, as a player's typing would,
// and answers with what the field holds afterwards. The chat must be on the screen for channel and
// lines too.
Json GameCommands::Chat(UiPlayer& player, std::string_view action, std::string_view text) {
    const Ref<ChatManager> chat = ChatManager::Instance;
    if (!chat) throw UiPlayer::Failure("no chat on the screen");
    if (action == "send") {
        chat->SetInputText(std::string(text));
        chat->OnClickChatSend();
        return Json::Object({{"input", chat->InputText()}});
    }
    if (action == "channel") {
        ChatChannels::Select(std::string(text));
        // Answers with the channel that is current after the selection, so a script can compare it
        // with the one it asked for.
        return Json::Object({{"channel", ChatChannels::CurrentId()}});
    }
    if (action != "lines") throw UiPlayer::Failure("chat takes send, channel or lines");
    Json lines = Json::Array();
    for (const auto& info : ChatChannels::Current().Chats()) {
        // An empty channel id is shown as "global", so each line names its channel.
        lines.Push(Json::Object({{"channel", info->channelId.empty() ? "global" : info->channelId},
                                 {"text", info->content},
                                 {"ts", info->ts}}));
    }
    return Json::Object({{"channel", ChatChannels::CurrentId()}, {"lines", lines}});
}

}  // namespace vorlane
