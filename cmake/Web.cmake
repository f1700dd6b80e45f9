# The browser build (WebAssembly through Debian's emscripten), configured with
# web/toolchain.cmake against the libraries tools/build-web makes. Gives the same
# library targets as StaticLibs.cmake (tenslots_sdl2, tenslots_sqlite, tenslots_crypto,
# tenslots_icu), the lists the top file reads (TENSLOTS_FONT_LIBS, TENSLOTS_CAIRO_MODULES),
# tenslots_web_sources() for the browser's own sources, and tenslots_web_page(target),
# which makes the page: one folder that any static web server can serve.
if(NOT TENSLOTS_WEB_PREFIX)
  message(FATAL_ERROR "The browser build is configured with -DCMAKE_TOOLCHAIN_FILE=web/toolchain.cmake")
endif()
set(TENSLOTS_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(TENSLOTS_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
set(OPENSSL_USE_STATIC_LIBS ON)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ICU REQUIRED COMPONENTS i18n uc data)

add_library(tenslots_sdl2 INTERFACE)
target_link_libraries(tenslots_sdl2 INTERFACE SDL2_ttf::SDL2_ttf-static SDL2::SDL2-static)
add_library(tenslots_sqlite INTERFACE)
target_link_libraries(tenslots_sqlite INTERFACE SQLite::SQLite3)
add_library(tenslots_crypto INTERFACE)
target_link_libraries(tenslots_crypto INTERFACE OpenSSL::Crypto)
add_library(tenslots_icu INTERFACE)
target_link_libraries(tenslots_icu INTERFACE ICU::i18n ICU::uc ICU::data)
# No fontconfig: the page's fonts are listed in the fallback table (platform/web).
set(TENSLOTS_FONT_LIBS "")
# Static archives: Cairo's package file names pixman among its private needs only.
set(TENSLOTS_CAIRO_MODULES cairo pixman-1)

# The browser's pieces: platform/web joins the platform library, engine/web the window's. The backup's HTTP
# client and password store are the browser's own (services/web); libcurl and the
# desktop's keyring are not there.
function(tenslots_web_sources)
  file(GLOB web_platform CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
  target_sources(ts_platform PRIVATE ${web_platform})
  file(GLOB web_engine CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/web/*.cpp)
  target_sources(ts_engine_sdl PRIVATE ${web_engine})
  get_target_property(srcs ts_services SOURCES)
  list(FILTER srcs EXCLUDE REGEX ".*/services/(Curl|Http|Secrets)\\.cpp$")
  file(GLOB web_services CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/services/web/*.cpp)
  set_target_properties(ts_services PROPERTIES SOURCES "${srcs};${web_services}")
  set(TENSLOTS_WEB_SERVICES "${web_services}" PARENT_SCOPE)
endfunction()

set(TENSLOTS_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Where the game's own fonts (DejaVu Sans and Sans Bold) are taken from")
set(TENSLOTS_WEB_FALLBACK_DIR "/usr/share/fonts/truetype/noto" CACHE PATH
    "The scripts' fallback fonts (Debian's fonts-noto-core)")
set(TENSLOTS_WEB_CJK_FONT "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf" CACHE
    FILEPATH "The fallback font of Chinese, Japanese and Korean (Debian's fonts-droid-fallback)")
set(TENSLOTS_WEB_SYMBOL_FONT "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf" CACHE
    FILEPATH "The last fallback: symbols and emoji (Debian's fonts-symbola)")
if(NOT EXISTS "${TENSLOTS_WEB_SYMBOL_FONT}")
  message(WARNING "${TENSLOTS_WEB_SYMBOL_FONT} is missing: emoji show boxes")
  set(TENSLOTS_WEB_SYMBOL_FONT "")
endif()
if(NOT EXISTS "${TENSLOTS_WEB_CJK_FONT}")
  message(WARNING "${TENSLOTS_WEB_CJK_FONT} is missing: Chinese, Japanese and Korean show boxes")
  set(TENSLOTS_WEB_CJK_FONT "")
endif()

# The game's cipher on the browser's libcrypto, run under node (tools/serve-web runs it
# after every build): the desktop's known answers.
function(tenslots_web_checks)
  add_executable(tenslots_cipher_check ${CMAKE_SOURCE_DIR}/web/checks/game_cipher.cpp
                                       ${CMAKE_SOURCE_DIR}/scores/Cipher.cpp)
  target_include_directories(tenslots_cipher_check PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(tenslots_cipher_check PRIVATE ts_platform tenslots_crypto)
  target_link_options(tenslots_cipher_check PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1
                      -sALLOW_MEMORY_GROWTH=1)
  set_target_properties(tenslots_cipher_check PROPERTIES SUFFIX ".js")
endfunction()

# The page: <target>.html as index.html beside <target>.js, .wasm and .data (the
# preloaded files: the game's fonts and ICU's data), all in ${CMAKE_BINARY_DIR}/page.
function(tenslots_web_page target)
  set(page ${CMAKE_BINARY_DIR}/page)
  file(GLOB web_app CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
  target_sources(${target} PRIVATE ${web_app})
  get_filename_component(icu_name "${TENSLOTS_ICU_DATA}" NAME)
  set_target_properties(${target} PROPERTIES SUFFIX ".html" OUTPUT_NAME index
                                             RUNTIME_OUTPUT_DIRECTORY ${page})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -sFETCH=1
    "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    -lidbfs.js
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
    "SHELL:--preload-file ${TENSLOTS_WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${TENSLOTS_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${TENSLOTS_ICU_DATA}@/icu/${icu_name}"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fallback.txt@/fonts/fallback.txt")
  if(NOT TENSLOTS_WEB_SERVICES)
    # Until the browser's backup back-ends exist, their calls fail when made.
    message(STATUS "services/web has no sources yet: the backup's HTTP client is left out")
    target_link_options(${target} PRIVATE -sERROR_ON_UNDEFINED_SYMBOLS=0 -sWARN_ON_UNDEFINED_SYMBOLS=0)
  endif()
  # The fallback fonts beside the page (fetched when a text needs one) and their table:
  # the scripts' own fonts first, then one for Chinese, Japanese and Korean, then the
  # widest Latin, Greek and Cyrillic, then symbols and emoji.
  file(GLOB script_fonts ${TENSLOTS_WEB_FALLBACK_DIR}/NotoSans?*-Regular.ttf
                         ${TENSLOTS_WEB_FALLBACK_DIR}/NotoSans?*-Bold.ttf)
  list(FILTER script_fonts EXCLUDE REGEX "/NotoSans(Mono|Display)[^/]*$")
  list(SORT script_fonts)
  set(fallback_fonts ${script_fonts} ${TENSLOTS_WEB_CJK_FONT})
  foreach(f ${TENSLOTS_WEB_FALLBACK_DIR}/NotoSans-Regular.ttf
            ${TENSLOTS_WEB_FALLBACK_DIR}/NotoSans-Bold.ttf)
    if(EXISTS ${f})
      list(APPEND fallback_fonts ${f})
    endif()
  endforeach()
  list(APPEND fallback_fonts ${TENSLOTS_WEB_SYMBOL_FONT})
  list(LENGTH fallback_fonts count)
  message(STATUS "Fallback fonts for the page: ${count}")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/fallback.txt
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/fallback-fonts.py ${page}/fonts
            ${CMAKE_BINARY_DIR}/fallback.txt ${fallback_fonts}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/fallback-fonts.py ${fallback_fonts}
    COMMENT "Listing the page's fallback fonts" VERBATIM)
  add_custom_target(${target}_fonts DEPENDS ${CMAKE_BINARY_DIR}/fallback.txt)
  add_dependencies(${target} ${target}_fonts)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/fallback.txt)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/pre.js
    ${CMAKE_SOURCE_DIR}/web/library.js)
endfunction()
