# Helpers that turn a folder into a target.

# Sets OUT to every source file below the given folders. Adding a file needs no change to any list.
function(vorlane_sources out)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    # CMake refuses a target without sources.
    set(${out} ${sources} ${VORLANE_EMPTY_SOURCE} PARENT_SCOPE)
endfunction()

# Compiles TARGET unoptimised in debug builds, for the shortest edit-and-run cycle.
function(vorlane_plain target)
    target_precompile_headers(${target} REUSE_FROM pch_plain)
endfunction()

# Compiles TARGET optimised in every build, for code that runs hot and changes seldom.
function(vorlane_optimised target)
    target_compile_options(${target} PRIVATE -O2)
    target_precompile_headers(${target} REUSE_FROM pch_optimised)
endfunction()

set(VORLANE_EMPTY_SOURCE ${CMAKE_BINARY_DIR}/Empty.cpp)
file(CONFIGURE OUTPUT ${VORLANE_EMPTY_SOURCE} CONTENT "")

# One header, precompiled once for each optimisation level.
foreach(pch pch_plain pch_optimised)
    add_library(${pch} OBJECT ${VORLANE_EMPTY_SOURCE})
    target_precompile_headers(${pch} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
endforeach()
target_compile_options(pch_optimised PRIVATE -O2)
