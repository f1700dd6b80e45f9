# How the program links its libraries. Loading shared libraries is most of the time to
# the first frame and of the memory of a program this size, so SQLite, OpenSSL's
# libcrypto and ICU come from their static archives (Debian's -dev packages carry
# them), and SDL2 from a static build of its source (tools/build-sdl2) whose video
# and sound back-ends load only when used. Each falls back to its shared library.
#
# Gives the targets the libraries link against: tenslots_sdl2 (with SDL2_ttf),
# tenslots_sqlite, tenslots_crypto and tenslots_icu. Needs PkgConfig and Threads found.
option(TENSLOTS_STATIC_LIBS "Link SQLite, libcrypto and ICU from their static archives" ON)
set(TENSLOTS_SDL2_PREFIX "" CACHE PATH
    "Install prefix of a static SDL2 build with SDL_ttf.h beside its headers (empty: the system's SDL2)")

# Relative relocations packed as a bitmap (glibc 2.36 and later read them): the
# start-up reads a few kilobytes of them instead of some 600 KB.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" TENSLOTS_PACKED_RELOCS)
if(TENSLOTS_PACKED_RELOCS)
  add_link_options("-Wl,-z,pack-relative-relocs")
endif()

add_library(tenslots_sdl2 INTERFACE)
if(TENSLOTS_SDL2_PREFIX)
  find_library(TENSLOTS_SDL2_ARCHIVE NAMES libSDL2.a PATHS ${TENSLOTS_SDL2_PREFIX}/lib
               NO_DEFAULT_PATH REQUIRED)
  find_library(TENSLOTS_SDL2_TTF_ARCHIVE NAMES libSDL2_ttf.a REQUIRED)
  pkg_check_modules(SDL2_TTF_DEPS REQUIRED IMPORTED_TARGET harfbuzz freetype2)
  target_include_directories(tenslots_sdl2 SYSTEM INTERFACE ${TENSLOTS_SDL2_PREFIX}/include/SDL2)
  target_compile_definitions(tenslots_sdl2 INTERFACE _REENTRANT)
  target_link_libraries(tenslots_sdl2 INTERFACE ${TENSLOTS_SDL2_TTF_ARCHIVE}
                        ${TENSLOTS_SDL2_ARCHIVE} PkgConfig::SDL2_TTF_DEPS ${CMAKE_DL_LIBS}
                        Threads::Threads m rt)
  message(STATUS "SDL2: static, from ${TENSLOTS_SDL2_PREFIX}")
else()
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf)
  target_link_libraries(tenslots_sdl2 INTERFACE PkgConfig::SDL2)
  message(STATUS "SDL2: the system's shared library")
endif()

# SQLite, libcrypto and ICU (the culture's text order and number styles).
add_library(tenslots_sqlite INTERFACE)
add_library(tenslots_crypto INTERFACE)
add_library(tenslots_icu INTERFACE)
if(TENSLOTS_STATIC_LIBS)
  find_library(TENSLOTS_SQLITE_ARCHIVE NAMES libsqlite3.a)
  find_library(TENSLOTS_CRYPTO_ARCHIVE NAMES libcrypto.a)
  # Debian's ICU archives are C++ built for GNU libstdc++: with another standard
  # library (libc++) only the shared ICU, which brings its own, links.
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#include <cstddef>
#ifndef __GLIBCXX__
#error not libstdc++
#endif
int main() { return 0; }" TENSLOTS_WITH_LIBSTDCXX)
  if(TENSLOTS_WITH_LIBSTDCXX)
    find_library(TENSLOTS_ICUI18N_ARCHIVE NAMES libicui18n.a)
    find_library(TENSLOTS_ICUUC_ARCHIVE NAMES libicuuc.a)
    find_library(TENSLOTS_ICUDATA_ARCHIVE NAMES libicudata.a)
  endif()
endif()
find_package(OpenSSL REQUIRED)
if(TENSLOTS_CRYPTO_ARCHIVE)
  # A target whose property TENSLOTS_SHARED_OPENSSL is set takes the shared libcrypto
  # instead: one that also links the shared libssl (the test servers) must not hold two
  # copies of libcrypto.
  target_include_directories(tenslots_crypto INTERFACE ${OPENSSL_INCLUDE_DIR})
  target_link_libraries(tenslots_crypto INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:TENSLOTS_SHARED_OPENSSL>>,OpenSSL::Crypto,${TENSLOTS_CRYPTO_ARCHIVE}>"
    ${CMAKE_DL_LIBS} Threads::Threads)
else()
  target_link_libraries(tenslots_crypto INTERFACE OpenSSL::Crypto)
endif()
if(TENSLOTS_SQLITE_ARCHIVE)
  find_path(TENSLOTS_SQLITE_INCLUDE sqlite3.h REQUIRED)
  target_include_directories(tenslots_sqlite INTERFACE ${TENSLOTS_SQLITE_INCLUDE})
  target_link_libraries(tenslots_sqlite INTERFACE ${TENSLOTS_SQLITE_ARCHIVE} ${CMAKE_DL_LIBS}
                        Threads::Threads m)
else()
  find_package(SQLite3 REQUIRED)
  target_link_libraries(tenslots_sqlite INTERFACE SQLite::SQLite3)
endif()
find_package(ICU REQUIRED COMPONENTS uc i18n)
if(TENSLOTS_ICUI18N_ARCHIVE AND TENSLOTS_ICUUC_ARCHIVE AND TENSLOTS_ICUDATA_ARCHIVE)
  target_include_directories(tenslots_icu INTERFACE ${ICU_INCLUDE_DIRS})
  target_link_libraries(tenslots_icu INTERFACE ${TENSLOTS_ICUI18N_ARCHIVE}
                        ${TENSLOTS_ICUUC_ARCHIVE} ${TENSLOTS_ICUDATA_ARCHIVE} ${CMAKE_DL_LIBS}
                        Threads::Threads m)
else()
  target_link_libraries(tenslots_icu INTERFACE ICU::i18n ICU::uc)
endif()
foreach(lib SQLITE CRYPTO ICUI18N)
  if(TENSLOTS_${lib}_ARCHIVE)
    message(STATUS "${lib}: static, ${TENSLOTS_${lib}_ARCHIVE}")
  else()
    message(STATUS "${lib}: the shared library")
  endif()
endforeach()
