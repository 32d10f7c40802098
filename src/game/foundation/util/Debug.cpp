/*
 * Logs exceptions by their `what()` text at a level of their own, and asks the platform for the
 * build kind.
 */
#include "game/foundation/util/Debug.h"

#include "platform/Application.h"

namespace vorlane {

void Debug::LogException(const std::exception& exception) {
    vorlane::Log::Write(LogLevel::Exception, exception.what());
}

bool Debug::isDebugBuild() {
    return Application::IsDevelopmentBuild();
}

}  // namespace vorlane
