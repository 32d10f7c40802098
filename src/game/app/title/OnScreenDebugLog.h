#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Log.h"

namespace vorlane {

/// Copies the log into a file of the data folder, so that the errors of earlier runs can be read back.
class OnScreenDebugLog {
public:
    static constexpr const char* kFileName = "zr_crashlog.txt";
    /// Past this size only errors are written, and the next run starts a new file. At twice this, nothing is.
    static constexpr std::uint64_t MaxFileBytes = 4 << 20;

    /// Starts the process's one copy.
    static void Bootstrap();

    OnScreenDebugLog();
    ~OnScreenDebugLog();
    OnScreenDebugLog(const OnScreenDebugLog&) = delete;
    OnScreenDebugLog& operator=(const OnScreenDebugLog&) = delete;

private:
    void OnMessage(LogLevel level, std::string_view message);
    void Append(const std::string& text);

    std::string _logPath;
    std::uint64_t _fileBytes = 0;
    int listener = 0;
};

}  // namespace vorlane
