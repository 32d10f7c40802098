// Loads a server on loopback with the rift boss in its raid: raiders enter and send their hits all at once, each hit
// twice as a device does that lost the first answer, and every hit must count exactly once on the one shared boss.
//
//     RiftLoad [RAIDERS [HITS_EACH]]
//
// The store is made in the temporary folder, which must be on a real disk for the figures to mean anything.

#include "LoadKit.h"
#include "base/DateTime.h"

namespace {

using namespace load;

constexpr double kHit = 1000;

/// 21:00 in UTC+9, the raid's hour, and on from there at the device's pace.
std::int64_t RaidClock() {
    static const Steady::time_point start = Steady::now();
    static const std::int64_t raid = DateTime::TryCreate(2026, 1, 14, 12).value().ToUnixMs();
    return raid + std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count();
}

void SeedRift(backend::Service& service) {
    service.OperatorSet("config/crystal", *Json::Parse(R"({"enabled": true, "raid": {"hpByStage": [1e15]}})"));
}

}  // namespace

int main(int argc, char** argv) {
    const int raiders = argc > 1 ? std::stoi(argv[1]) : 200;
    const int hitsEach = argc > 2 ? std::stoi(argv[2]) : 5;

    rlimit descriptors{};
    getrlimit(RLIMIT_NOFILE, &descriptors);
    descriptors.rlim_cur = descriptors.rlim_max;
    setrlimit(RLIMIT_NOFILE, &descriptors);

    const ForkedServer server(SeedRift, RaidClock);
    asio::io_context context;
    std::vector<std::shared_ptr<Device>> devices;
    int done = 0;
    for (int i = 0; i < raiders; ++i) {
        devices.push_back(std::make_shared<Device>(context));
        devices.back()->Join(server.Address(), [&done] { ++done; });
    }
    Await(context, done, raiders);

    // Every raider enters for each of his battles.
    std::vector<double> entries, hits;
    // Each token with the raider it was issued to.
    std::vector<std::pair<size_t, std::string>> tokens;
    done = 0;
    auto burst = Steady::now();
    for (int battle = 0; battle < hitsEach; ++battle) {
        for (int i = 0; i < raiders; ++i) {
            devices[static_cast<size_t>(i)]->Send(
                Call("enterRaid", Json::Object({{"power", 1000}})), [&, burst, i](const Json& value) {
                    tokens.emplace_back(static_cast<size_t>(i), value["entryToken"].AsText(""));
                    entries.push_back(Ms(burst)), ++done;
                });
        }
    }
    Await(context, done, raiders * hitsEach);

    // Each hit is sent twice with its token; the second hears the first answer.
    done = 0;
    burst = Steady::now();
    int refused = 0;
    for (size_t t = 0; t < tokens.size(); ++t) {
        const auto& device = devices[tokens[t].first];
        for (int copy = 0; copy < 2; ++copy) {
            device->Send(Call("submitRaidHit", Json::Object({{"entryToken", tokens[t].second}, {"rawDamage", kHit}})),
                         [&, burst](const Json& value) {
                             if (value["result"].AsText("") != "ok") ++refused;
                             hits.push_back(Ms(burst)), ++done;
                         });
        }
    }
    Await(context, done, 2 * static_cast<int>(tokens.size()));
    const double seconds = Ms(burst) / 1000;

    // The boss grows with its raiders: what it lost is its maximum less what it has left.
    double hp = -1;
    double hpMax = -1;
    devices[0]->Send(Call("enterRaid", Json::Object({{"power", 1000}})), [&](const Json& value) {
        hp = value["hp"].AsDouble(-1);
        hpMax = value["hpMax"].AsDouble(-1);
    });
    while (hp < 0) context.run_one();
    const double count = (hpMax - hp) / kHit;
    std::printf("%d raiders, %zu battles, each hit sent twice\n", raiders, tokens.size());
    Report("raid entries", entries);
    Report("raid hits", hits);
    std::printf("hits answered %.0f a second (%zu sends in %.2f s), %d refused\n",
                static_cast<double>(hits.size()) / seconds, hits.size(), seconds, refused);
    std::printf("hits counted %.0f of %zu: %s\n", count, tokens.size(),
                count == static_cast<double>(tokens.size()) ? "each hit exactly once" : "WRONG");
    std::printf("server's peak memory: %.0f MB\n", server.PeakMemoryMb());
}
