#include "base/LateLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace vorlane {
namespace {

[[noreturn]] void Missing(const char* what) {
    const char* error = dlerror();
    std::fprintf(stderr, "%s: %s\n", what, error != nullptr ? error : "not found");
    std::abort();
}

}  // namespace

void* LateLibrary::Symbol(const char* name) {
    std::call_once(opened, [this] {
        // Its symbols stay its own, as a library loaded with the program would bind them, and it stays to the end.
        handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle == nullptr) Missing(soname);
        open.store(true, std::memory_order_release);
    });
    void* function = dlsym(handle, name);
    if (function == nullptr) Missing(name);
    return function;
}

}  // namespace vorlane
