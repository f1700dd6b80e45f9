# The browser build (WebAssembly through Debian's emscripten) against the libraries that
# tools/build-web makes. Use:
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=web/toolchain.cmake \
#     -DTENSLOTS_WEB_PREFIX="$(tools/build-web)"
# find_package, find_library and pkg-config then find those libraries only (never the
# host's), and C++ keeps its exceptions (emcc turns them off by default).
set(TENSLOTS_WEB_PREFIX "$ENV{TENSLOTS_WEB_PREFIX}" CACHE PATH
    "Install prefix printed by tools/build-web")
if(NOT TENSLOTS_WEB_PREFIX OR NOT IS_DIRECTORY "${TENSLOTS_WEB_PREFIX}/lib")
  message(FATAL_ERROR "Set TENSLOTS_WEB_PREFIX to the prefix that tools/build-web prints "
                      "(now \"${TENSLOTS_WEB_PREFIX}\").")
endif()
# try_compile reads the toolchain file again in a fresh project: pass the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TENSLOTS_WEB_PREFIX)

find_program(TENSLOTS_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND "${TENSLOTS_EM_CONFIG}" EMSCRIPTEN_ROOT
                OUTPUT_VARIABLE TENSLOTS_EMSCRIPTEN_ROOT OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE em_config_failed)
if(em_config_failed)
  message(FATAL_ERROR "em-config does not run: is Debian's emscripten installed?")
endif()
# Debian's emcc finds its JavaScript modules (run when it links) only there: in this
# configure's probes, and in the links of every later build, whatever its environment.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
include("${TENSLOTS_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# Ahead of emscripten's sysroot, whose SDL2 package stands for a port it would download.
list(PREPEND CMAKE_FIND_ROOT_PATH "${TENSLOTS_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${TENSLOTS_WEB_PREFIX}")
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/cmake")
set(ENV{PKG_CONFIG_LIBDIR} "${TENSLOTS_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# <coroutine> from web/shims: this C++ library has only <experimental/coroutine>, whose
# types the shim names in std; clang then says they are the experimental ones.
get_filename_component(TENSLOTS_WEB_SHIMS "${CMAKE_CURRENT_LIST_DIR}/shims" ABSOLUTE)
set(CMAKE_CXX_FLAGS_INIT
    "-fexceptions -isystem ${TENSLOTS_WEB_SHIMS} -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# Emitted programs run under node (tests, try_run) without its experimental fetch,
# which emscripten's loader of this version trips over.
find_program(TENSLOTS_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TENSLOTS_NODE};--no-experimental-fetch"
    CACHE STRING "Runs the emitted JavaScript" FORCE)
# ICU's data file, cut to what the game uses, for the page to preload.
file(GLOB tenslots_icu_data "${TENSLOTS_WEB_PREFIX}/share/icu/*/icudt*l.dat")
set(TENSLOTS_ICU_DATA "${tenslots_icu_data}" CACHE FILEPATH "ICU data file for the browser")
