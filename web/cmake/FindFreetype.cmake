# Freetype::Freetype from the package file that FreeType's own build installed, which
# names the libraries its static archive needs (libpng, zlib); CMake's module of the
# same name would find the archive alone, and SDL2_ttf's and HarfBuzz's package files
# ask for that module.
find_package(freetype CONFIG QUIET NO_MODULE)
if(freetype_FOUND AND TARGET freetype)
  if(NOT TARGET Freetype::Freetype)
    add_library(Freetype::Freetype INTERFACE IMPORTED)
    set_target_properties(Freetype::Freetype PROPERTIES INTERFACE_LINK_LIBRARIES freetype)
  endif()
  get_target_property(FREETYPE_INCLUDE_DIRS freetype INTERFACE_INCLUDE_DIRECTORIES)
  set(FREETYPE_LIBRARIES Freetype::Freetype)
  set(FREETYPE_VERSION_STRING "${freetype_VERSION}")
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Freetype REQUIRED_VARS FREETYPE_LIBRARIES FREETYPE_INCLUDE_DIRS
                                  VERSION_VAR FREETYPE_VERSION_STRING)
