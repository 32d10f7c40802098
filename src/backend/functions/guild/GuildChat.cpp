#include "backend/functions/Functions.h"
#include "backend/services/ChatRules.h"

namespace vorlane::backend {

void TrimChat(Services& services, const Path& written, const std::function<void(const Path& line)>& leaving) {
    const auto keys = written.Keys();
    const bool global = keys.size() == 3 && keys[0] == "chat" && keys[1] == "global";
    const bool guild = keys.size() == 4 && keys[0] == "chat" && keys[1] == "guild";
    if (!global && !guild) return;
    const Path channel = written.First(keys.size() - 1);
    const std::vector<std::string> lines = services.tree.ChildKeys(channel);
    if (lines.size() <= kChatLinesKept) return;
    // Pushed keys sort by time, so the first ones are the oldest.
    for (size_t i = 0; i + kChatLinesKept < lines.size(); ++i) {
        const Path line = channel / lines[i];
        leaving(line);
        services.tree.Write(line, nullptr);
    }
}

}  // namespace vorlane::backend
