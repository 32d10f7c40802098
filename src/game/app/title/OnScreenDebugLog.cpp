/*
 * Appends log messages to one file under a header for each session, within limits on its size.
 * Bootstrap makes the single copy, the constructor subscribes it to the log, and OnMessage turns
 * each message it lets through into a line for Append.
 */
#include "game/app/title/OnScreenDebugLog.h"

#include "base/Clock.h"
#include "base/Unicode.h"
#include "engine/app/App.h"
#include "platform/Application.h"
#include "platform/Files.h"

namespace vorlane {

void OnScreenDebugLog::Bootstrap() {
    static std::optional<OnScreenDebugLog> _inst;
    if (_inst) return;
    _inst.emplace();
    App::OnShutdown([] { _inst.reset(); });
}

OnScreenDebugLog::OnScreenDebugLog() : _logPath(Files::Resolve(kFileName)) {
    _fileBytes = Files::Size(_logPath).value_or(0);
    // If the old file cannot be deleted, its size stays in the count, so the limits still hold.
    if (_fileBytes > MaxFileBytes && Files::Delete(_logPath)) _fileBytes = 0;

    Append(Format("\n===== SESSION {0:yyyy-MM-dd HH:mm:ss}  v{1}  path={2} =====\n", Clock::Now(),
                  Application::Version(), _logPath));
    // Subscribed last, when the path and the count that OnMessage relies on are already set.
    listener = Log::AddListener([this](LogLevel level, std::string_view message) { OnMessage(level, message); });
}

OnScreenDebugLog::~OnScreenDebugLog() {
    Log::RemoveListener(listener);
}

void OnScreenDebugLog::OnMessage(LogLevel level, std::string_view message) {
    if (level < LogLevel::Error && _fileBytes > MaxFileBytes) return;
    const std::string type = level < LogLevel::Warning ? "Log" : EnumName(level);
    Append(Format("{0:HH:mm:ss.fff} [{1}] {2}\n", Clock::Now(), type, message));
}

/// A write that fails is lost: there is nowhere left to report it.
void OnScreenDebugLog::Append(const std::string& text) {
    if (_fileBytes > 2 * MaxFileBytes) return;
    _fileBytes += Utf16Length(text);
    Files::Append(_logPath, text);
}

}  // namespace vorlane
