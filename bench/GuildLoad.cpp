// Loads a server on loopback with one guild: its members donate and fight the boss all at once, each answer timed
// from the moment the burst began, and every hit must count exactly once, also when it is sent twice. Then devices
// that follow the guild's chat hear lines pushed at a fixed rate.
//
//     GuildLoad [MEMBERS [LISTENERS [LINES_PER_SECOND [SECONDS]]]]
//
// The store is made in the temporary folder, which must be on a real disk for the figures to mean anything.

#include <set>

#include "LoadKit.h"

namespace {

using namespace load;

constexpr double kHit = 1000;

/// One guild large enough for every member of the load.
void SeedGuild(backend::Service& service) {
    service.OperatorSet("config/guild", *Json::Parse(R"({"enabled": true, "maxMembers": 5000, "memberMaxAdd": 0,
        "boss": {"entryPerDay": 3, "hpBase": 1e12}})"));
}

}  // namespace

int main(int argc, char** argv) {
    const int members = argc > 1 ? std::stoi(argv[1]) : 200;
    const int listeners = argc > 2 ? std::stoi(argv[2]) : 500;
    const double linesPerSecond = argc > 3 ? std::stod(argv[3]) : 1000;
    const double seconds = argc > 4 ? std::stod(argv[4]) : 5;

    rlimit descriptors{};
    getrlimit(RLIMIT_NOFILE, &descriptors);
    descriptors.rlim_cur = descriptors.rlim_max;
    setrlimit(RLIMIT_NOFILE, &descriptors);

    // A member writes at most a line a second, so the chat needs as many writers as lines a second, and a few more.
    const int everyone = std::max(members, static_cast<int>(linesPerSecond * 1.25));

    const ForkedServer server(SeedGuild);
    asio::io_context context;
    std::vector<std::shared_ptr<Device>> devices;
    int done = 0;
    for (int i = 0; i < everyone; ++i) {
        devices.push_back(std::make_shared<Device>(context));
        devices.back()->Join(server.Address(), [&done] { ++done; });
    }
    Await(context, done, everyone);

    std::string gid;
    devices[0]->Send(Call("guildCreate", Json::Object({{"name", "Load Test"}, {"reqId", "a0"}})),
                     [&](const Json& value) { gid = value["gid"].AsText(""); });
    while (gid.empty()) context.run_one();
    done = 0;
    for (int i = 1; i < everyone; ++i) {
        devices[i]->Send(Call("guildJoin", Json::Object({{"gid", gid}})), [&done](const Json&) { ++done; });
    }
    Await(context, done, everyone - 1);

    // The burst: every member donates and enters the boss at once.
    std::vector<double> donations, entries, hits;
    std::vector<std::string> tokens(static_cast<size_t>(members));
    done = 0;
    auto burst = Steady::now();
    for (int i = 0; i < members; ++i) {
        devices[i]->Send(Call("guildDonate", Json::Object({{"type", "dia"}, {"reqId", Format("d{0}", i)}})),
                         [&, burst](const Json&) { donations.push_back(Ms(burst)), ++done; });
        devices[i]->Send(Call("guildBossEnter", Json::Object()), [&, burst, i](const Json& value) {
            tokens[static_cast<size_t>(i)] = value["token"].AsText("");
            entries.push_back(Ms(burst)), ++done;
        });
    }
    Await(context, done, 2 * members);

    // Each hit is sent twice with its request id, as a device does that lost the first answer.
    done = 0;
    burst = Steady::now();
    for (int i = 0; i < members; ++i) {
        for (int copy = 0; copy < 2; ++copy) {
            const Json hit = Json::Object({{"token", tokens[static_cast<size_t>(i)]},
                                           {"rawDamage", kHit},
                                           {"dbl", true},
                                           {"reqId", Format("e{0}", i)}});
            devices[i]->Send(Call("guildBossHit", hit), [&, burst](const Json&) { hits.push_back(Ms(burst)), ++done; });
        }
    }
    Await(context, done, 2 * members);

    double counted = -1;
    devices[0]->Send(Json::Object({{"op", "doc.get"}, {"path", "guilds/" + gid}}),
                     [&](const Json& value) { counted = value["bossDmg"].AsDouble(-1); });
    while (counted < 0) context.run_one();
    std::printf("%d of the guild's %d members at once\n", members, everyone);
    Report("donations", donations);
    Report("boss entries", entries);
    Report("boss hits", hits);
    std::printf("damage counted %.0f of %.0f sent once each: %s\n", counted, kHit * members,
                counted == kHit * members ? "each hit exactly once" : "WRONG");

    // The chat: listeners follow the guild's node, and the members push lines at a fixed total rate.
    std::vector<std::shared_ptr<Device>> audience;
    done = 0;
    for (int i = 0; i < listeners; ++i) {
        audience.push_back(std::make_shared<Device>(context));
        audience.back()->Join(server.Address(), [&done] { ++done; });
    }
    Await(context, done, listeners);
    done = 0;
    long heard = 0;
    // The lines that any listener heard of. A commit tells the chat as it then is, so a line that came and went among
    // the kept ones within one commit is told to nobody.
    std::set<std::string> told;
    for (const auto& listener : audience) {
        // A device follows the chat's children: each event carries the lines that came and those that went.
        listener->notified = [&heard, &told](const Json& event) {
            if (!event.Has("children")) return void(++heard);
            for (const JsonMember& line : event["children"].Members()) {
                if (line.value.IsNull()) continue;
                ++heard;
                told.emplace(line.key);
            }
        };
        listener->Send(
            Json::Object({{"op", "db.listen"}, {"listener", 1}, {"path", "chat/guild/" + gid}, {"children", true}}),
            [&done](const Json&) { ++done; });
    }
    Await(context, done, listeners);
    heard = 0;
    const int lines = static_cast<int>(linesPerSecond * seconds);
    std::vector<double> sends;
    asio::steady_timer timer(context);
    const Steady::time_point start = Steady::now();
    done = 0;
    for (int line = 0; line < lines; ++line) {
        const auto due = start + std::chrono::nanoseconds(static_cast<int64_t>(1e9 * line / linesPerSecond));
        while (Steady::now() < due) context.poll_one();
        const auto& writer = devices[static_cast<size_t>(line % everyone)];
        const Json value = Json::Object({{"uid", writer->Uid()},
                                         {"nick", ""},
                                         {"msg", Format("line {0}", line)},
                                         {"ts", Json::Object({{"$server", "time"}})}});
        writer->Send(Json::Object({{"op", "db.set"},
                                   {"path", "chat/guild/" + gid + "/l" + PadLeft(std::to_string(line), 8, '0')},
                                   {"value", value}}),
                     [&, due](const Json&) { sends.push_back(Ms(due)), ++done; });
    }
    Await(context, done, lines);
    // Lines still on their way are heard until two seconds pass without one.
    for (auto [last, quiet] = std::pair(heard, Steady::now()); Steady::now() < quiet + std::chrono::seconds(2);) {
        context.poll_one();
        if (heard != last) last = heard, quiet = Steady::now();
    }
    std::printf("%d listeners, %d lines at %.0f a second\n", listeners, lines, linesPerSecond);
    Report("chat writes", sends);
    std::printf("lines told %zu of %d; heard %ld of %ld told to each listener, %.0f a second\n", told.size(), lines,
                heard, static_cast<long>(told.size()) * listeners,
                static_cast<double>(heard) / std::chrono::duration<double>(Steady::now() - start).count());
    std::printf("server's peak memory: %.0f MB\n", server.PeakMemoryMb());
}
