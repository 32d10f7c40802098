# Language level, warnings and output folders, the same for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Programs look for this folder beside their own: bin/../resources.
set(VORLANE_RESOURCES ${CMAKE_BINARY_DIR}/resources)

# Line tables give readable stack traces at a fraction of full debug information's build time.
set(CMAKE_CXX_FLAGS_DEBUG "-gline-tables-only")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

add_compile_options(
    -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
    # libstdc++ 12 calls a function that it has deprecated itself, inside std::stable_sort.
    -Wno-deprecated-declarations
    # The game's rules count on wrapping integers and on floats that round after every step.
    -fwrapv -ffp-contract=off
    -pthread
    "SHELL:-Xclang -fno-pch-timestamp")
# The compiler's own linker, of its version: nearly as fast as the fastest, and it ends the part that is made
# read-only after relocation on a page bound, which the loader can always protect.
add_link_options(-fuse-ld=lld -pthread)
include_directories(${PROJECT_SOURCE_DIR}/src)

# What players run is optimised across files too: the game's code is many small functions that call into other
# files. ThinLTO keeps the link parallel, and its cache lets a rebuild link again only the modules that changed.
if(VORLANE_LTO)
    add_compile_options(-flto=thin)
    # A build's modules take about 350 MB of cache; what a week of edits leaves beyond 2 GB goes, oldest first.
    add_link_options(-flto=thin -Wl,--thinlto-cache-dir=${CMAKE_BINARY_DIR}/lto-cache
        -Wl,--thinlto-cache-policy=cache_size_bytes=2g:prune_after=168h)
    # The libraries hold the compiler's bitcode, which an archiver of another LLVM version cannot index; the linker
    # reads an archive without an index as well.
    set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcS <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qS <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_CXX_ARCHIVE_FINISH "")
endif()

if(VORLANE_WERROR)
    add_compile_options(-Werror)
endif()
if(VORLANE_SANITIZE)
    add_compile_options(-fsanitize=${VORLANE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VORLANE_SANITIZE})
endif()
