#pragma once

#include <cstdint>

namespace vorlane {

class Json;

/// A remote window in which taking stones out of sockets costs nothing: while it is open, every removal price row
/// charges 0, and afterwards each gets its own amount back.
class UnsocketFreeGate {
public:
    static constexpr const char* PATH = "config/unsocketFree";
    static constexpr float RETRY_SEC = 10;
    static constexpr const char* PREFIX[] = {"JewelClearCost_", "RunClearCost_", "JamClearCost_"};

    static bool Open();
    /// Applies or lifts the free window; runs once a second, and after every value of the node.
    static void Tick();
    static void EnsureSubscribed();
    /// Takes a value of the node; a bad window closes it.
    static void Apply(const Json& node);
};

}  // namespace vorlane
