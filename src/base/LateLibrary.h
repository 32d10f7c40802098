#pragma once

#include <atomic>
#include <mutex>

namespace vorlane {

/// A shared library opened at the first call into it rather than with the program. Loading a library binds all of its
/// own symbols and those of the libraries it needs, which for the network's and the database's client is several
/// milliseconds of every start and dozens of libraries, though most runs never call them. Each function that the
/// program calls is defined once, in that library's own source file, as a call of the library's function of its name:
/// `LATE_FUNCTION(library, curl_easy_init)` in its body gives `real` for it. A library or function that cannot be
/// found ends the program with its name, as a missing library ends it at its start.
class LateLibrary {
public:
    /// `soname` is the library's file name with its version: "libcurl.so.4".
    explicit LateLibrary(const char* soname) : soname(soname) {}

    template <class Function>
    Function* Find(const char* name) {
        return reinterpret_cast<Function*>(Symbol(name));
    }

    /// Whether a call has opened it: nothing that the library keeps, such as what it has set up, exists before.
    bool IsOpen() const { return open.load(std::memory_order_acquire); }

private:
    void* Symbol(const char* name);

    const char* soname;
    std::once_flag opened;
    void* handle = nullptr;
    std::atomic<bool> open{false};
};

}  // namespace vorlane

/// Gives `real`, the function `name` of `library` (a LateLibrary&), looked up at the first call alone.
#define LATE_FUNCTION(library, name) static auto* const real = (library).Find<decltype(name)>(#name)
