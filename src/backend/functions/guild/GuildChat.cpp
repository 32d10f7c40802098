#include "backend/functions/Functions.h"
#include "backend/functions/arena/Arena.h"
#include "backend/services/Characters.h"
#include "backend/services/ChatRules.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vorlane::backend {

void StampChatRank(Services& services, const Path& written, int64_t now) {
    const auto keys = written.Keys();
    if (keys.size() != 3 || keys[0] != "chat" || keys[1] != "global") return;
    const Json line = services.tree.Read(written);
    // Only a line just written by a device, which the rules let carry no rank, is stamped.
    if (!line.IsObject() || !line["rank"].IsNull()) return;
    const int server = line["srv"].AsInt64(1) == 2 ? 2 : 1;
    std::string cid = line["fuid"].AsText("");
    if (cid.empty()) cid = server == 2 ? Server2Cid(line["uid"].AsText("")) : line["uid"].AsText("");
    // The board the HUD shows as the player's world rank: power, this quarter, on the line's server.
    const Path scores = arena::Scores(server, "world_POWER_" + arena::QuarterSeason(now));
    const Json mine = services.documents.Get(scores / cid)["score"];
    int64_t rank = -1;
    if (mine.IsNumber() && mine.AsDouble() > 0) {
        rank = services.documents.Count(scores, {.filters = {{"score", Query::Comparison::Greater, mine}}});
    }
    services.tree.Write(written / "rank", rank);
}

void TrimChat(Services& services, const Path& written, const std::function<void(const Path& line)>& leaving) {
    const auto keys = written.Keys();
    const bool global = keys.size() == 3 && keys[0] == "chat" && keys[1] == "global";
    const bool guild = keys.size() == 4 && keys[0] == "chat" && keys[1] == "guild";
    if (!global && !guild) return;
    const Path channel = written.First(keys.size() - 1);
    if (services.tree.ChildKeys(channel).size() <= kChatLinesKept) return;
    // The oldest go by the server's time of each line, whatever its key says; a line of one time goes by its key.
    std::vector<std::pair<int64_t, std::string>> lines;
    for (const auto& [key, line] : services.tree.Read(channel).Children()) {
        lines.emplace_back(line["ts"].IsInteger() ? line["ts"].AsInt64() : 0, key);
    }
    std::ranges::sort(lines);
    for (size_t i = 0; i + kChatLinesKept < lines.size(); ++i) {
        const Path line = channel / lines[i].second;
        leaving(line);
        services.tree.Write(line, nullptr);
    }
}

}  // namespace vorlane::backend
