# One function for each kind of target. A target is made of every source in and below its folder, except in
# sub-folders that have a CMakeLists.txt of their own.

# Adds each nearest folder below this one that has a CMakeLists.txt.
function(ambrel_add_subdirectories)
    _ambrel_nested_folders(folders)
    foreach(folder IN LISTS folders)
        add_subdirectory(${folder})
    endforeach()
endfunction()

function(_ambrel_nested_folders result)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CMakeLists.txt)
    list(REMOVE_ITEM lists CMakeLists.txt)
    list(TRANSFORM lists REPLACE "/CMakeLists.txt$" "" OUTPUT_VARIABLE folders)
    foreach(folder IN LISTS folders)
        list(FILTER folders EXCLUDE REGEX "^${folder}/")
    endforeach()
    set(${result} ${folders} PARENT_SCOPE)
endfunction()

function(ambrel_folder_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.h)
    _ambrel_nested_folders(folders)
    foreach(folder IN LISTS folders)
        list(FILTER sources EXCLUDE REGEX "^${folder}/")
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Qt's headers are compiled once, and once more with GoogleTest's for the tests.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/Empty.cpp CONTENT "// A target needs at least one source.\n")
function(ambrel_add_precompiled_headers target)
    add_library(${target} OBJECT ${PROJECT_BINARY_DIR}/Empty.cpp)
    target_link_libraries(${target} PRIVATE Qt5::Widgets Qt5::Network)
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h headers REGEX "^#include")
    list(TRANSFORM headers REPLACE "#include " "")
    target_precompile_headers(${target} PRIVATE ${headers} ${ARGN})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()
ambrel_add_precompiled_headers(pch_qt)

function(ambrel_use_precompiled_headers target from)
    target_precompile_headers(${target} REUSE_FROM ${from})
    # A program is compiled as -fPIE by default, which would not match the precompiled headers.
    target_compile_options(${target} PRIVATE -fPIC)

    # CMake does not run moc again for a header that a glob has just found, unless something else changed too.
    get_target_property(sources ${target} SOURCES)
    string(MD5 listing "${sources}")
    if(NOT listing STREQUAL "$CACHE{AMBREL_SOURCES_${target}}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
        set(AMBREL_SOURCES_${target} ${listing} CACHE INTERNAL "")
    endif()
endfunction()

# One subsystem of libAmbrel, as the object library src_<name>.
function(ambrel_add_subsystem name)
    cmake_parse_arguments(ARG "" "" LINK ${ARGN})
    ambrel_folder_sources(sources)
    add_library(src_${name} OBJECT ${sources})
    if(NOT AMBREL_TESTS_SHARE_LIBRARY)
        set_target_properties(src_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
    endif()
    target_include_directories(src_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(src_${name} PUBLIC AmbrelPlatform ${ARG_LINK})
    ambrel_use_precompiled_headers(src_${name} pch_qt)
    set_property(GLOBAL APPEND PROPERTY AMBREL_SUBSYSTEMS src_${name})
    ambrel_add_subdirectories()
endfunction()

# One part of the reference host, as the object library host_<name>. It cannot see src/.
function(ambrel_add_host_part name)
    cmake_parse_arguments(ARG "" "" LINK ${ARGN})
    ambrel_folder_sources(sources)
    add_library(host_${name} OBJECT ${sources})
    target_include_directories(host_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(host_${name} PUBLIC AmbrelPlatform ${ARG_LINK})
    ambrel_use_precompiled_headers(host_${name} pch_qt)
    set_property(GLOBAL APPEND PROPERTY AMBREL_HOST_PARTS host_${name})
    ambrel_add_subdirectories()
endfunction()

# The test program test_<name>. Each of its tests is a CTest test, and so a process, of its own, but for those that
# the pattern CHILDREN matches: they are the bodies of child processes that other tests start. SERIAL tests run while
# no other test does.
function(ambrel_add_test name)
    cmake_parse_arguments(ARG "SERIAL" "LABEL;CHILDREN" LINK ${ARGN})
    ambrel_folder_sources(sources)
    if(sources)
        add_executable(test_${name} ${sources})
        target_link_libraries(test_${name} PRIVATE TestMain ${ARG_LINK})
        if(AMBREL_SANITIZE)
            # Times there measure the instrumentation, not the code: the tests check all but their time bounds.
            target_compile_definitions(test_${name} PRIVATE AMBREL_SANITIZED)
        endif()
        ambrel_use_precompiled_headers(test_${name} pch_test)
        set(filter)
        if(ARG_CHILDREN)
            set(filter TEST_FILTER "-${ARG_CHILDREN}")
        endif()
        set(serial)
        if(ARG_SERIAL)
            set(serial RUN_SERIAL TRUE)
        endif()
        # The time-out only ends a test that hangs. Under the sanitizers, with full stacks taken at every allocation,
        # the heaviest export tests need over two minutes on a quiet machine, so they get more room there.
        set(timeout 180)
        if(AMBREL_SANITIZE)
            set(timeout 600)
        endif()
        gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${filter}
            PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${timeout} ${serial})
    endif()
    ambrel_add_subdirectories()
endfunction()

# The program bench_<name>, which scripts/bench runs.
function(ambrel_add_benchmark name)
    cmake_parse_arguments(ARG "" "" LINK ${ARGN})
    ambrel_folder_sources(sources)
    add_executable(bench_${name} ${sources})
    target_link_libraries(bench_${name} PRIVATE TestSupport ${ARG_LINK})
    ambrel_use_precompiled_headers(bench_${name} pch_test)
endfunction()
