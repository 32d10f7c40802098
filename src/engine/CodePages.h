#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vorlane::CodePages {

/// The code and read-only data of the program and of its libraries stay in the process's resident memory once they
/// have run or been read, though much of them serves only once: the start's tables and title, a window since closed,
/// a software device's compiler between its builds. Hands the resident pages of every loaded object's segments that
/// are never written back to the system's file cache, whence what runs again reads its page at a minor fault. A page
/// that holds a private copy (a debugger's breakpoint, a probe's, a library's text relocations) is kept as it is, and
/// so is every page where the process's page map cannot be read.
void LetGo();

/// The same for the pages wholly within [begin, end) of a mapping of a file that is never written.
void LetGo(std::uintptr_t begin, std::uintptr_t end);

/// How many pages of what `LetGo` lets go are resident.
std::size_t ResidentPages();

/// Looks at the pages at intervals. Each letting go costs what runs again a minor fault a page, so that only looks that
/// find something new let them all go: the first; one that finds them grown by a megabyte since what runs again came
/// back, as where code ran that had not (a scene's start, a window's first opening); and one a minute after they last
/// went, for what ran a while and runs no more (a window since closed). The look after they went takes what came back
/// as what runs again, unless it comes that minute later, as where frames are drawn seldom. The compiler of a software
/// device, a library of its own whose tens of megabytes of code run only while it builds a variant (which the driver
/// does as it first meets a state), goes at every look.
class Looks {
public:
    /// With the time in seconds; whether it let every page go.
    bool Look(double now);

private:
    /// The resident pages at the look after they last went.
    std::optional<std::size_t> settled;
    double wentAt = 0;
    bool gone = false;
};

}  // namespace vorlane::CodePages
