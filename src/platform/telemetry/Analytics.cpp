/*
 * Writes events and changes of user properties as JSON entries to one journal, each tagged with
 * its stream. The latest property values also stay in memory under a mutex, which is how a
 * repeated value is recognised. Recorded goes back to the journal file and keeps nothing in
 * memory.
 */
#include "platform/telemetry/Analytics.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/telemetry/JournalFile.h"

namespace vorlane {
namespace {

JournalFile Journal() {
    return JournalFile("analytics.jsonl");
}

std::mutex propertyMutex;

// Call with propertyMutex held, for as long as the reference is used. A missing property is
// created as "", so setting "" first counts as no change.
std::string& PropertySlot(std::string_view name, AnalyticsStream stream) {
    static std::map<std::pair<AnalyticsStream, std::string>, std::string> properties;
    return properties[{stream, std::string(name)}];
}

}  // namespace

void Analytics::LogEvent(std::string_view name, Json parameters, AnalyticsStream stream) {
    Journal().Append(Json::Object({{"stream", EnumName(stream)}, {"event", name}, {"params", std::move(parameters)}}));
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value, AnalyticsStream stream) {
    const std::lock_guard lock(propertyMutex);
    // Stores the new value and compares the old one: setting "gold" twice writes one entry. The
    // lock lasts through the append, so entries follow the order of the changes.
    if (std::exchange(PropertySlot(name, stream), value) == value) return;
    Journal().Append(Json::Object({{"stream", EnumName(stream)}, {"property", name}, {"value", value}}));
}

std::string Analytics::UserProperty(std::string_view name, AnalyticsStream stream) {
    const std::lock_guard lock(propertyMutex);
    return PropertySlot(name, stream);
}

std::vector<Json> Analytics::Recorded(std::string_view name) {
    std::vector<Json> found;
    for (const Json& entry : Journal().Read()) {
        // Events match by name alone, whatever their stream.
        if (entry["event"] == name) found.push_back(entry["params"]);
    }
    return found;
}

}  // namespace vorlane
