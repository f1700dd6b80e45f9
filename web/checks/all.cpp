// Every library in one program, found the way the game's build finds them: the set
// links together (no symbol twice, none missing) and each answers.
#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo.h>
#include <hb.h>
#include <openssl/evp.h>
#include <png.h>
#include <sqlite3.h>
#include <unicode/putil.h>
#include <unicode/uclean.h>
#include <unicode/uversion.h>
#include <zlib.h>

#include <coroutine>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

// Calls into the libraries one after another and returns a different code, 1 to 7, for the step
// that failed. zlib, libpng and HarfBuzz are reached only through their version calls in the final
// print, which still makes the linker resolve them. Everything started is shut down before 0 is
// returned.
int main(int, char**) {
  // Set before u_init, which may already look for the data there.
  u_setDataDirectory("/icu");
  UErrorCode status = U_ZERO_ERROR;
  u_init(&status);
  if (U_FAILURE(status)) return 1;
  if (SDL_Init(SDL_INIT_TIMER) != 0 || TTF_Init() != 0) return 2;
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return 3;
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return 4;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest("abc", 3, digest, &length, EVP_sha256(), nullptr) != 1 || length != 32) return 5;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  // cairo reports a failed creation through an error surface, not a null pointer, so the status is
  // what tells.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return 6;
  cairo_surface_destroy(surface);
  if (nlohmann::json::parse("{\"a\":[1,2]}")["a"].size() != 2) return 7;
  std::printf(
      "zlib %s, libpng %s, FreeType, HarfBuzz %s, SDL2_ttf, SQLite %s, %s, ICU %s, cairo %s, "
      "nlohmann/json\n",
      zlibVersion(), png_get_libpng_ver(nullptr), hb_version_string(), sqlite3_libversion(),
      OpenSSL_version(OPENSSL_VERSION), U_ICU_VERSION, cairo_version_string());
  sqlite3_close(db);
  FT_Done_FreeType(library);
  TTF_Quit();
  SDL_Quit();
  u_cleanup();
  return 0;
}
