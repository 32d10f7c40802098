#pragma once

#include <functional>
#include <string_view>

#include "base/Enum.h"
#include "base/Format.h"

namespace vorlane {

/// In rising order of weight. `Exception` is for something thrown and caught at a boundary.
VORLANE_ENUM(LogLevel, Verbose, Info, Warning, Error, Exception);

/// The process's log. Safe on any thread; sinks and listeners run on the thread that logs, one at a
/// time. With arguments the message is a composite format: `Log::Warning("[Save] {0} is missing", name)`.
class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view message)>;

    template <class... Args>
    static void Verbose(std::string_view message, const Args&... args) {
        WriteFormatted(LogLevel::Verbose, message, {FormatArg(args)...});
    }
    template <class... Args>
    static void Info(std::string_view message, const Args&... args) {
        WriteFormatted(LogLevel::Info, message, {FormatArg(args)...});
    }
    template <class... Args>
    static void Warning(std::string_view message, const Args&... args) {
        WriteFormatted(LogLevel::Warning, message, {FormatArg(args)...});
    }
    template <class... Args>
    static void Error(std::string_view message, const Args&... args) {
        WriteFormatted(LogLevel::Error, message, {FormatArg(args)...});
    }
    static void Write(LogLevel level, std::string_view message);

    /// Lighter messages than `Info` are dropped.
    static bool IsEnabled(LogLevel level);

    /// Replaces the output, which is standard error at first; an empty sink discards. Gives the old one.
    static Sink SetSink(Sink sink);
    /// Hears every message beside the sink, until removed by the id it is given.
    static int AddListener(Sink listener);
    static void RemoveListener(int id);

private:
    static void WriteFormatted(LogLevel level, std::string_view message, std::initializer_list<FormatArg> args);
};

}  // namespace vorlane
