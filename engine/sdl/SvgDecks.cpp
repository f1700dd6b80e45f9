#include "engine/sdl/SvgDecks.h"

#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/Log.h"

#if TENSLOTS_HAVE_RSVG
#include <librsvg/rsvg.h>
#endif

namespace engine {

#if TENSLOTS_HAVE_RSVG
namespace {

// librsvg's functions, looked up in the loaded library; the header gives their types.
struct Rsvg {
  decltype(&rsvg_handle_new_from_file) newFromFile = nullptr;
  decltype(&rsvg_handle_has_sub) hasSub = nullptr;
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) size = nullptr;
  decltype(&rsvg_handle_get_geometry_for_layer) geometry = nullptr;
  decltype(&rsvg_handle_render_layer) renderLayer = nullptr;
  decltype(&rsvg_handle_get_geometry_for_element) elementGeometry = nullptr;
  decltype(&rsvg_handle_render_element) renderElement = nullptr;
  decltype(&g_object_unref) unref = nullptr;
  decltype(&g_error_free) errorFree = nullptr;
};

const Rsvg* library() {
  static bool tried = false;
  static Rsvg rsvg;
  static bool ok = false;
  if (tried) return ok ? &rsvg : nullptr;
  tried = true;
  void* lib = ::dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* why = ::dlerror();
    platform::logLine(std::string("card decks: librsvg cannot be loaded, the built-in faces are "
                                  "shown: ") +
                      (why != nullptr ? why : "unknown reason"));
    return nullptr;
  }
  // GLib's functions come with librsvg, which depends on it.
  auto find = [lib](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
    return fn != nullptr;
  };
  ok = find(rsvg.newFromFile, "rsvg_handle_new_from_file") &&
       find(rsvg.hasSub, "rsvg_handle_has_sub") &&
       find(rsvg.size, "rsvg_handle_get_intrinsic_size_in_pixels") &&
       find(rsvg.geometry, "rsvg_handle_get_geometry_for_layer") &&
       find(rsvg.renderLayer, "rsvg_handle_render_layer") &&
       find(rsvg.elementGeometry, "rsvg_handle_get_geometry_for_element") &&
       find(rsvg.renderElement, "rsvg_handle_render_element") &&
       find(rsvg.unref, "g_object_unref") && find(rsvg.errorFree, "g_error_free");
  if (!ok) {
    platform::logLine(
        "card decks: librsvg lacks a function the game needs (2.52 or later is "
        "needed), the built-in faces are shown");
    ::dlclose(lib);
  }
  return ok ? &rsvg : nullptr;
}

struct Parsed {
  std::string file;
  RsvgHandle* handle = nullptr;
};
Parsed parsed;
std::set<std::string> unreadable;  // files that failed once are not read again

void logError(const std::string& what, GError* error, const Rsvg& rsvg) {
  platform::logLine("card decks: " + what +
                    (error != nullptr ? ": " + std::string(error->message) : std::string()));
  if (error != nullptr) rsvg.errorFree(error);
}

RsvgHandle* handleFor(const std::string& file, const Rsvg& rsvg) {
  if (parsed.handle != nullptr && parsed.file == file) return parsed.handle;
  if (unreadable.count(file) != 0) return nullptr;
  SvgDecks::release();
  GError* error = nullptr;
  RsvgHandle* h = rsvg.newFromFile(file.c_str(), &error);
  if (h == nullptr) {
    unreadable.insert(file);
    logError("cannot read " + file, error, rsvg);
    return nullptr;
  }
  parsed = {file, h};
  return h;
}

}  // namespace

bool SvgDecks::available() { return library() != nullptr; }

void SvgDecks::release() {
  if (parsed.handle != nullptr) library()->unref(parsed.handle);
  parsed = {};
}

bool SvgDecks::render(cairo_t* cr, const std::string& file, const std::string& element, double x,
                      double y, double w, double h) {
  if (w <= 0 || h <= 0 || element.empty()) return false;
  const Rsvg* rsvg = library();
  if (rsvg == nullptr) return false;
  RsvgHandle* handle = handleFor(file, *rsvg);
  if (handle == nullptr) return false;
  const std::string id = "#" + element;
  if (!rsvg->hasSub(handle, id.c_str())) return false;
  // The element where the document at its own size puts it; its logical box (the
  // card's outline) is fitted to the rectangle. The ink box would not do: some decks
  // hold hidden or far-off parts inside a card.
  double docW = 0, docH = 0;
  if (!rsvg->size(handle, &docW, &docH) || docW <= 0 || docH <= 0) return false;
  const RsvgRectangle viewport{0, 0, docW, docH};
  RsvgRectangle ink{}, logical{};
  GError* error = nullptr;
  if (!rsvg->geometry(handle, id.c_str(), &viewport, &ink, &logical, &error)) {
    logError("cannot measure " + id + " of " + file, error, *rsvg);
    return false;
  }
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  gboolean drawn = false;
  if (logical.width > 0 && logical.height > 0) {
    const double s = std::min(w / logical.width, h / logical.height);
    cairo_translate(cr, x + (w - logical.width * s) / 2 - logical.x * s,
                    y + (h - logical.height * s) / 2 - logical.y * s);
    cairo_scale(cr, s, s);
    drawn = rsvg->renderLayer(handle, cr, id.c_str(), &viewport, &error);
  } else if (rsvg->elementGeometry(handle, id.c_str(), &ink, &logical, &error) &&
             logical.width > 0 && logical.height > 0 && ink.width > 0 && ink.height > 0) {
    // A card kept out of the document's picture (in its definitions, drawn by a use
    // elsewhere) has no place there; drawn alone, its ink box fills the viewport, so
    // the viewport is the ink box where the fitted outline puts it.
    const double s = std::min(w / logical.width, h / logical.height);
    const RsvgRectangle inkPlace{x + (w - logical.width * s) / 2 + (ink.x - logical.x) * s,
                                 y + (h - logical.height * s) / 2 + (ink.y - logical.y) * s,
                                 ink.width * s, ink.height * s};
    drawn = rsvg->renderElement(handle, cr, id.c_str(), &inkPlace, &error);
  }
  cairo_restore(cr);
  if (!drawn) {
    logError("cannot draw " + id + " of " + file, error, *rsvg);
    return false;
  }
  return true;
}

#else  // built without librsvg's header: no decks, the built-in faces

bool SvgDecks::available() { return false; }
void SvgDecks::release() {}
bool SvgDecks::render(cairo_t*, const std::string&, const std::string&, double, double, double,
                      double) {
  return false;
}

#endif

}  // namespace engine
