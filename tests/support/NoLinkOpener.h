#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Desktop.h"

namespace vorlane {

/// A desktop that the game may use, with no program on the search path to open a link with, for as long as this
/// lives. The search path and the desktop are put back as they were, so that later tests in the process still find
/// their programs.
class NoLinkOpener {
public:
    NoLinkOpener() {
        if (const char* path = std::getenv("PATH")) savedPath = path;
        setenv("PATH", ::testing::TempDir().c_str(), 1);
        Desktop::SetAvailable(true);
    }
    ~NoLinkOpener() {
        Desktop::SetAvailable(false);
        if (savedPath) {
            setenv("PATH", savedPath->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }
    NoLinkOpener(const NoLinkOpener&) = delete;
    NoLinkOpener& operator=(const NoLinkOpener&) = delete;

private:
    std::optional<std::string> savedPath;
};

}  // namespace vorlane
