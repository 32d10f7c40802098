/*
 * Carries a run's state over a restart in an environment variable. Relaunch writes it as JSON and
 * replaces the process; Receive reads it back by the same names, so the two lists must change
 * together.
 */
#include "programs/drive/Handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "base/Json.h"

namespace vorlane {
namespace {

constexpr const char* kVariable = "VORLANE_DRIVE_HANDOVER";

}  // namespace

std::optional<Handover> Handover::Receive() {
    const char* text = std::getenv(kVariable);
    const std::optional<Json> sent = Json::Parse(text != nullptr ? text : "");
    if (!sent) return std::nullopt;
    return Handover{.linesDone = (*sent)["linesDone"].AsInt(),
                    .now = DateTime::FromTicks((*sent)["now"].AsInt64(), DateTimeKind::Utc),
                    .dataFolder = (*sent)["dataFolder"].AsText(),
                    .windowWidth = (*sent)["windowWidth"].AsInt(),
                    .windowHeight = (*sent)["windowHeight"].AsInt(),
                    .offline = (*sent)["offline"].AsBool()};
}

void Handover::Relaunch(char* const* argv) const {
    const Json sent = Json::Object({{"linesDone", linesDone},
                                    {"now", now.Ticks()},
                                    {"dataFolder", dataFolder},
                                    {"windowWidth", windowWidth},
                                    {"windowHeight", windowHeight},
                                    {"offline", offline}});
    // Overwrites the value that this process may have received itself, so that a second restart
    // passes on its own line count.
    setenv(kVariable, sent.Dump().c_str(), 1);
    // execv discards the memory of the process, and with it any output still buffered.
    std::fflush(nullptr);
    execv("/proc/self/exe", argv);
    // Reached only when execv fails, as it does not return otherwise.
    throw std::system_error(errno, std::generic_category(), "could not restart");
}

}  // namespace vorlane
