#include "engine/Errors.h"

#include <utility>

#include "base/Log.h"
#include "engine/internal/Lasting.h"

namespace vorlane {
namespace {

/// A hook that throws in every frame of a long session must not fill the memory.
constexpr std::size_t kMostKept = 20;

struct Caught {
    std::vector<std::string> messages;
    int count = 0;
};

std::string DescribeCurrent() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

void Errors::ReportCurrent(std::string_view where) {
    const std::string message = std::string(where) + ": " + DescribeCurrent();
    Caught& caught = Lasting<Caught>();
    ++caught.count;
    if (caught.messages.size() < kMostKept) caught.messages.push_back(message);
    Log::Write(LogLevel::Exception, message);
}

int Errors::Count() {
    return Lasting<Caught>().count;
}

std::vector<std::string> Errors::Take() {
    return std::exchange(Lasting<Caught>(), {}).messages;
}

}  // namespace vorlane
