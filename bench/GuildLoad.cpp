// Loads a server on loopback with one guild: its members donate and fight the boss all at once, each answer timed
// from the moment the burst began, and every hit must count exactly once, also when it is sent twice. Then devices
// that follow the guild's chat hear lines pushed at a fixed rate.
//
//     GuildLoad [MEMBERS [LISTENERS [LINES_PER_SECOND [SECONDS [THREADS]]]]]
//
// THREADS (4) read the listeners. A line's time to everyone runs from when it was due to be written to when the last
// listener heard of it.
//
// The store is made in the temporary folder, which must be on a real disk for the figures to mean anything.

#include <set>

#include <atomic>
#include <numeric>
#include <thread>

#include "LoadKit.h"

namespace {

using namespace load;

constexpr double kHit = 1000;

/// One guild large enough for every member of the load.
void SeedGuild(backend::Service& service) {
    service.OperatorSet("config/guild", *Json::Parse(R"({"enabled": true, "maxMembers": 5000, "memberMaxAdd": 0,
        "boss": {"entryPerDay": 3, "hpBase": 1e12}})"));
}

/// The server's processor seconds between two readings: in all, and of its busiest threads.
std::string Spent(const std::map<int, double>& before, const std::map<int, double>& after) {
    std::vector<double> spent;
    for (const auto& [thread, seconds] : after) {
        const auto earlier = before.find(thread);
        spent.push_back(seconds - (earlier == before.end() ? 0 : earlier->second));
    }
    std::ranges::sort(spent, std::greater());
    std::string busiest;
    for (size_t i = 0; i < std::min<size_t>(spent.size(), 4); ++i) busiest += Format(" {0:F2}", spent[i]);
    return Format("{0:F2} s, the busiest threads'{1}", std::accumulate(spent.begin(), spent.end(), 0.0), busiest);
}

}  // namespace

int main(int argc, char** argv) {
    const int members = argc > 1 ? std::stoi(argv[1]) : 200;
    const int listeners = argc > 2 ? std::stoi(argv[2]) : 500;
    const double linesPerSecond = argc > 3 ? std::stod(argv[3]) : 1000;
    const double seconds = argc > 4 ? std::stod(argv[4]) : 5;
    const int threads = argc > 5 ? std::stoi(argv[5]) : 4;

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
    const std::map<int, double> burstBefore = server.ThreadSeconds();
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
    const std::map<int, double> burstAfter = server.ThreadSeconds();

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
    std::printf("server's processor in the burst: %s\n", Spent(burstBefore, burstAfter).c_str());

    // The chat: listeners follow the guild's node, on threads of their own so that reading them does not hold up the
    // writers, and the members push lines at a fixed total rate.
    const int lines = static_cast<int>(linesPerSecond * seconds);
    const Steady::time_point epoch = Steady::now();
    const auto sinceEpoch = [epoch] {
        return std::chrono::duration<double, std::milli>(Steady::now() - epoch).count();
    };
    std::vector<double> dueAt(static_cast<size_t>(lines));
    std::vector<std::atomic<int>> heardBy(static_cast<size_t>(lines));
    std::vector<std::atomic<double>> toldToAllAt(static_cast<size_t>(lines));
    std::atomic<long> heard = 0;
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    for (int i = 0; i < threads; ++i) contexts.push_back(std::make_unique<asio::io_context>());
    std::vector<std::shared_ptr<Device>> audience;
    std::atomic<int> ready = 0;
    for (int i = 0; i < listeners; ++i) {
        audience.push_back(std::make_shared<Device>(*contexts[static_cast<size_t>(i % threads)]));
        audience.back()->Join(server.Address(), [&ready] { ++ready; });
    }
    std::vector<std::thread> runners;
    for (const auto& listening : contexts) {
        runners.emplace_back([&context = *listening] {
            const auto work = asio::make_work_guard(context);
            context.run();
        });
    }
    const auto awaitReady = [&ready](int target) {
        while (ready < target) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    awaitReady(listeners);
    ready = 0;
    for (const auto& listener : audience) {
        // A device follows the chat's children: each event carries the lines that came, those that came and went
        // meanwhile, and the oldest ones that went; or, should it have missed some, the whole node.
        listener->notified = [&, told = std::vector<char>(static_cast<size_t>(lines))](const Json& event) mutable {
            // A line is told by its text, "line N": its key is the server's.
            const auto take = [&](const Json& value) {
                const std::string text = value["msg"].AsText("");
                if (!text.starts_with("line ")) return;
                const size_t line = std::stoul(text.substr(5));
                if (line >= told.size() || std::exchange(told[line], 1)) return;
                ++heard;
                if (++heardBy[line] == listeners) toldToAllAt[line] = sinceEpoch();
            };
            if (!event.Has("children")) {
                for (const JsonMember& line : event["value"].Members()) take(line.value);
                return;
            }
            for (const JsonMember& line : event["children"].Members()) {
                if (!line.value.IsNull()) take(line.value);
            }
            for (const JsonMember& line : event["passed"].Members()) take(line.value);
        };
        // Only the guild's members read its chat, so each listener joins it first.
        asio::post(listener->Executor(), [&, listener] {
            listener->Send(Call("guildJoin", Json::Object({{"gid", gid}})), [&, listener](const Json&) {
                listener->Send(
                    Json::Object(
                        {{"op", "db.listen"}, {"listener", 1}, {"path", "chat/guild/" + gid}, {"children", true}}),
                    [&ready](const Json&) { ++ready; });
            });
        });
    }
    awaitReady(listeners);

    std::vector<double> sends;
    done = 0;
    const std::map<int, double> processorBefore = server.ThreadSeconds();
    const double start = sinceEpoch();
    for (int line = 0; line < lines; ++line) {
        const double due = dueAt[static_cast<size_t>(line)] = start + 1000.0 * line / linesPerSecond;
        while (sinceEpoch() < due) context.poll_one();
        const auto& writer = devices[static_cast<size_t>(line % everyone)];
        // As the game writes a line: a new child under the key that the server makes, in the sender's name.
        const Json value = Json::Object(
            {{"uid", writer->Uid()}, {"msg", Format("line {0}", line)}, {"ts", Json::Object({{"$server", "time"}})}});
        writer->Send(Json::Object({{"op", "db.push"}, {"path", "chat/guild/" + gid}, {"value", value}}),
                     [&, due](const Json&) { sends.push_back(sinceEpoch() - due), ++done; });
    }
    Await(context, done, lines);
    // Until every line has reached every listener, or nothing more came for two seconds.
    for (long before = -1; before != heard;) {
        before = heard;
        const auto settle = Steady::now() + std::chrono::seconds(2);
        while (Steady::now() < settle && heard < static_cast<long>(lines) * listeners) context.poll_one();
        if (heard == static_cast<long>(lines) * listeners) break;
    }
    const double end = sinceEpoch();
    const std::map<int, double> processorAfter = server.ThreadSeconds();
    for (const auto& listening : contexts) listening->stop();
    for (std::thread& runner : runners) runner.join();

    std::vector<double> toAll;
    for (int line = 0; line < lines; ++line) {
        if (heardBy[static_cast<size_t>(line)] == listeners) {
            toAll.push_back(toldToAllAt[static_cast<size_t>(line)] - dueAt[static_cast<size_t>(line)]);
        }
    }
    std::printf("%d listeners on %d threads, %d lines at %.0f a second\n", listeners, threads, lines, linesPerSecond);
    Report("chat writes", sends);
    std::printf("lines told to every listener %zu of %d\n", toAll.size(), lines);
    if (!toAll.empty()) Report("to everyone", toAll);
    std::printf("lines heard %ld of %ld, %.0f a second\n", heard.load(), static_cast<long>(lines) * listeners,
                static_cast<double>(heard) / ((end - start) / 1000));
    std::printf("server's processor in the chat: %s in %.2f s\n", Spent(processorBefore, processorAfter).c_str(),
                (end - start) / 1000);
    std::printf("server's peak memory: %.0f MB\n", server.PeakMemoryMb());
}
