#pragma once

#include <exception>
#include <string_view>

#include "base/Log.h"

/// The verbose level: `VORLANE_LOG("[Pool] {0} ready", name)`. A release build drops the call together with
/// the evaluation of its arguments, unless it is compiled with ENABLE_LOG_VERBOSE.
#define VORLANE_LOG(...) VORLANE_IF_VERBOSE(::vorlane::Debug::Log(__VA_ARGS__))
#define VORLANE_LOG_WARNING(...) VORLANE_IF_VERBOSE(::vorlane::Debug::LogWarning(__VA_ARGS__))

#define VORLANE_IF_VERBOSE(call)                        \
    do {                                                \
        if constexpr (::vorlane::Debug::kVerbose) call; \
    } while (false)

namespace vorlane {

/// The game's front to the log. Messages begin with their component's tag, such as "[CloudSync]";
/// with arguments a message is a composite format.
class Debug {
public:
#if !defined(NDEBUG) || defined(ENABLE_LOG_VERBOSE)
    static constexpr bool kVerbose = true;
#else
    static constexpr bool kVerbose = false;
#endif

    /// Verbose. Call these two through the macros above.
    template <class... Args>
    static void Log(std::string_view message, const Args&... args) {
        if constexpr (kVerbose) vorlane::Log::Info(message, args...);
    }
    template <class... Args>
    static void LogWarning(std::string_view message, const Args&... args) {
        if constexpr (kVerbose) vorlane::Log::Warning(message, args...);
    }

    /// Written in every build.
    template <class... Args>
    static void LogError(std::string_view message, const Args&... args) {
        vorlane::Log::Error(message, args...);
    }
    template <class... Args>
    static void LogErrorFormat(std::string_view format, const Args&... args) {
        vorlane::Log::Error(format, args...);
    }
    static void LogException(const std::exception& exception);

    /// Whether to run the diagnostics of a development build.
    static bool isDebugBuild();
};

}  // namespace vorlane
