#include "base/LateLibrary.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace vorlane {
namespace {

const char* VersionThroughLateCall(LateLibrary& library) {
    LATE_FUNCTION(library, zlibVersion);
    return real();
}

TEST(LateLibraryTest, AFunctionCalledLateIsTheLibrarysOwn) {
    LateLibrary zlib("libz.so.1");
    // Nothing opens it before its first call.
    EXPECT_FALSE(zlib.IsOpen());
    EXPECT_EQ(std::string(zlib.Find<decltype(zlibVersion)>("zlibVersion")()), zlibVersion());
    EXPECT_EQ(std::string(VersionThroughLateCall(zlib)), zlibVersion());
    // Each function is looked up once, at its first call.
    EXPECT_EQ(std::string(VersionThroughLateCall(zlib)), zlibVersion());
    EXPECT_TRUE(zlib.IsOpen());
}

TEST(LateLibraryDeathTest, ALibraryOrFunctionThatCannotBeFoundEndsTheProgramWithItsName) {
    EXPECT_DEATH(LateLibrary("libvorlane-none.so.0").Find<void()>("anything"), "libvorlane-none.so.0");
    EXPECT_DEATH(LateLibrary("libz.so.1").Find<void()>("vorlane_none"), "vorlane_none");
}

}  // namespace
}  // namespace vorlane
