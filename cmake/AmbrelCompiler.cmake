# Compiler, cache and linker settings of every target.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# The released library exports only what its headers mark. For the tests it may export everything instead, so that
# each test program links the one library rather than a copy of all its objects (under the sanitizers, 280 MB each).
option(AMBREL_TESTS_SHARE_LIBRARY "Link the tests against the library, which then exports all it has" OFF)
if(NOT AMBREL_TESTS_SHARE_LIBRARY)
    set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
endif()
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOGEN_PARALLEL 2)
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# Programs and the files shipped beside them.
set(AMBREL_PROGRAM_DIR ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${AMBREL_PROGRAM_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

add_compile_options(-Wall -Wextra $<$<BOOL:${AMBREL_WERROR}>:-Werror>)

if(AMBREL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(AMBREL_CCACHE ccache)
if(AMBREL_CCACHE)
    # Relative paths let several checkouts share one cache; the rest is what precompiled headers need. Without the
    # inode cache, every compilation would hash their 200 MB anew.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${AMBREL_CCACHE})
endif()

find_program(AMBREL_MOLD mold)
if(AMBREL_MOLD)
    # Each segment on pages of its own: otherwise mold 1.10 may start the range made read-only after relocation on a
    # page that no segment maps, when a thread-local section comes first, and such a program cannot start.
    add_link_options(-fuse-ld=mold LINKER:-z,separate-loadable-segments)
endif()
