/*
 * Hands each message of sufficient weight to the sink and then to the listeners, all under one
 * recursive mutex, so that outputs run one at a time. Changing the outputs takes the same mutex,
 * which an output may do while it runs because its thread can lock again.
 */
#include "base/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "base/ScopeGuard.h"

namespace vorlane {
namespace {

void WriteToStandardError(LogLevel level, std::string_view message) {
    const std::string line = level <= LogLevel::Info ? Concat(message, '\n') : Concat(level, ": ", message, '\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

struct Outputs {
    std::recursive_mutex mutex;
    Log::Sink sink = WriteToStandardError;
    std::map<int, Log::Sink> listeners;
    int lastListenerId = 0;
    bool writing = false;
};

Outputs& TheOutputs() {
    // Never destroyed, so that destructors of other statics can still log.
    static auto* outputs = new Outputs();
    return *outputs;
}

constexpr LogLevel kMinimumLevel = LogLevel::Info;

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (!IsEnabled(level)) return;

    Outputs& outputs = TheOutputs();
    const std::lock_guard lock(outputs.mutex);
    if (outputs.writing) {
        // An output is itself logging: passing that on to it could go on for ever.
        WriteToStandardError(level, message);
        return;
    }
    outputs.writing = true;
    const ScopeGuard done([&] { outputs.writing = false; });

    // Called through a copy, so that a sink may replace itself while it runs.
    if (const Sink sink = outputs.sink) sink(level, message);
    // A copy again, as a listener may add or remove others. The lookup by id skips one removed
    // during this message; one added now first hears the next.
    const auto listeners = outputs.listeners;
    for (const auto& [id, listener] : listeners) {
        if (outputs.listeners.contains(id)) listener(level, message);
    }
}

void Log::WriteFormatted(LogLevel level, std::string_view message, std::initializer_list<FormatArg> args) {
    // Without arguments the message goes out as it stands, with no formatting pass over its
    // braces.
    if (args.size() == 0) {
        Write(level, message);
    } else if (IsEnabled(level)) {
        Write(level, FormatList(message, args));
    }
}

bool Log::IsEnabled(LogLevel level) {
    return level >= kMinimumLevel;
}

Log::Sink Log::SetSink(Sink sink) {
    const std::lock_guard lock(TheOutputs().mutex);
    return std::exchange(TheOutputs().sink, std::move(sink));
}

int Log::AddListener(Sink listener) {
    Outputs& outputs = TheOutputs();
    const std::lock_guard lock(outputs.mutex);
    outputs.listeners.emplace(++outputs.lastListenerId, std::move(listener));
    return outputs.lastListenerId;
}

void Log::RemoveListener(int id) {
    const std::lock_guard lock(TheOutputs().mutex);
    TheOutputs().listeners.erase(id);
}

}  // namespace vorlane
