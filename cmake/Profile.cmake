# A build can be optimised by a profile of the game's own play (VORLANE_PGO, off in every preset; see
# docs/performance.md for what it gives and why it is not on).
# The build makes counting programs in a build folder of its own (training/), plays them offline on a fixed seed and
# the drive's virtual clock (scripts/train-profile), merges their counts into training/vorlane.profdata and compiles
# every object with it. The counting build is an ordinary one with other flags, so the compile cache keeps its
# objects; the profile is made afresh by each build that changes the drive, and never kept in the sources.
#
# The resources are made with the counting build's programs: the build's own are compiled with the profile, which the
# training cannot make before the resources are there.

option(VORLANE_PGO "Optimise by a profile of the game's training play" OFF)
option(VORLANE_COUNTING "Count what runs, for a profile (the training build of VORLANE_PGO)" OFF)
# A kept profile spares the counting build and the training at each change, for a run of edits that need the
# optimised build; a function changed since it was made is built without its counts.
set(VORLANE_PGO_PROFILE "" CACHE FILEPATH "A profile for VORLANE_PGO to build with, in place of the training's")

# The programs that the resources' steps run.
set(VORLANE_RESOURCE_TOOLS vorlane-rows vorlane-sound-headers vorlane-portraits vorlane-scenes vorlane-stadium)

if(VORLANE_COUNTING)
    # Atomic counts, so that the threads' work counts the same in every run and the profile comes out the same,
    # which lets the compile cache keep what it built with the last. A counting program that a resource step runs
    # writes its counts beside the profile, where the training clears them first.
    add_compile_options(-fprofile-instr-generate=${CMAKE_BINARY_DIR}/raw/%p.profraw -fprofile-update=atomic)
    add_link_options(-fprofile-instr-generate=${CMAKE_BINARY_DIR}/raw/%p.profraw)
endif()

if(VORLANE_PGO)
    if(VORLANE_COUNTING OR VORLANE_SANITIZE)
        message(FATAL_ERROR "VORLANE_PGO builds with a profile, not with counts or sanitizers")
    endif()
    set(VORLANE_TRAINING ${CMAKE_BINARY_DIR}/training)
    set(VORLANE_PROFILE ${VORLANE_TRAINING}/vorlane.profdata)
    if(VORLANE_PGO_PROFILE)
        get_filename_component(VORLANE_PROFILE ${VORLANE_PGO_PROFILE} ABSOLUTE)
    endif()

    # A function changed since the profile was made, or never run in the training, is compiled without its counts,
    # which is no fault of the build.
    add_compile_options(-fprofile-instr-use=${VORLANE_PROFILE}
        -Wno-profile-instr-out-of-date -Wno-profile-instr-unprofiled -Wno-profile-instr-missing)

endif()

if(VORLANE_PGO AND NOT VORLANE_PGO_PROFILE)
    find_program(VORLANE_PROFDATA NAMES llvm-profdata-19 PATHS /usr/lib/llvm-19/bin NO_DEFAULT_PATH)
    find_program(VORLANE_PROFDATA NAMES llvm-profdata-19 REQUIRED)
    include(ExternalProject)
    set(counting_programs vorlane-drive ${VORLANE_RESOURCE_TOOLS})
    list(TRANSFORM counting_programs PREPEND ${VORLANE_TRAINING}/bin/ OUTPUT_VARIABLE counting_files)
    ExternalProject_Add(counting
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${VORLANE_TRAINING}
        PREFIX ${CMAKE_BINARY_DIR}/counting
        CMAKE_GENERATOR Ninja
        CMAKE_ARGS
            -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
            -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
            -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
            -DVORLANE_LTO=${VORLANE_LTO}
            -DVORLANE_TESTS=OFF
            -DVORLANE_PGO=OFF
            -DVORLANE_COUNTING=ON
            --log-level=WARNING
        BUILD_COMMAND ${CMAKE_COMMAND} --build ${VORLANE_TRAINING} --target ${counting_programs}
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${counting_files}
        INSTALL_COMMAND ""
        USES_TERMINAL_BUILD ON)
endif()

# The program NAME that a resource step runs: OUT for its COMMAND, OUT_file for its DEPENDS. Under VORLANE_PGO it is
# the counting build's.
function(vorlane_resource_tool out name)
    if(TARGET counting)
        set(${out} ${VORLANE_TRAINING}/bin/${name} PARENT_SCOPE)
        set(${out}_file ${VORLANE_TRAINING}/bin/${name} PARENT_SCOPE)
    else()
        set(${out} $<TARGET_FILE:${name}> PARENT_SCOPE)
        set(${out}_file ${name} PARENT_SCOPE)
    endif()
endfunction()

# The training plays with the finished resources.
function(vorlane_training)
    get_property(stamps GLOBAL PROPERTY VORLANE_RESOURCE_STAMPS)
    add_custom_command(
        OUTPUT ${VORLANE_PROFILE}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/train-profile --profdata ${VORLANE_PROFDATA}
            --resources ${VORLANE_RESOURCES} ${VORLANE_TRAINING}/bin/vorlane-drive ${VORLANE_PROFILE}
        DEPENDS ${VORLANE_TRAINING}/bin/vorlane-drive ${PROJECT_SOURCE_DIR}/scripts/train-profile
            ${PROJECT_SOURCE_DIR}/bench/heaviest_look.drive ${stamps}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Playing the training and merging its profile"
        USES_TERMINAL
        VERBATIM)
    add_custom_target(profile DEPENDS ${VORLANE_PROFILE})
    add_dependencies(profile resources)
endfunction()

# Every object waits for the profile and is compiled again when it changes. Called once all targets are defined.
function(vorlane_profile_dependencies)
    if(NOT VORLANE_PGO)
        return()
    elseif(VORLANE_PGO_PROFILE)
        add_custom_target(profile)
    else()
        vorlane_training()
    endif()
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target ${targets})
            get_target_property(type ${target} TYPE)
            if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
                continue()
            endif()
            add_dependencies(${target} profile)
            get_target_property(sources ${target} SOURCES)
            list(FILTER sources EXCLUDE REGEX "\\$<")
            if(sources)
                set_property(SOURCE ${sources} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS
                    ${VORLANE_PROFILE})
            endif()
        endforeach()
    endwhile()
endfunction()
