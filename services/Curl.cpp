/*
 * Loads libcurl by name with dlopen, fills a table of function pointers through dlsym and runs
 * libcurl's global set-up, all inside the first call of curlApi(). The outcome is kept for the
 * life of the process, so a failed load is not tried again and later callers get the same error
 * text.
 */
#include "services/Curl.h"

#include <dlfcn.h>

#include <mutex>

namespace services {

namespace {

std::string& libraryName() {
  static std::string name = "libcurl.so.4";
  return name;
}

struct Loaded {
  CurlApi api{};
  bool ok = false;
  std::string error;
};

// The slot's type F supplies the signature for the cast, so the compiler cannot notice a name
// paired with the wrong slot.
template <class F>
bool bind(void* lib, const char* name, F& slot, std::string& error) {
  void* sym = ::dlsym(lib, name);
  if (!sym) {
    if (error.empty()) error = std::string("libcurl lacks ") + name;
    return false;
  }
  slot = reinterpret_cast<F>(sym);
  return true;
}

Loaded load() {
  Loaded l;
  // RTLD_LOCAL: its TLS library binds to the shared libcrypto it brings, beside the
  // program's own statically linked copy, which exports nothing.
  void* lib = ::dlopen(libraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    // dlerror() may return null, from which no std::string may be built; the library name then
    // stands in.
    const char* why = ::dlerror();
    l.error = "libcurl could not be loaded: " + std::string(why ? why : libraryName());
    return l;
  }
  CurlApi& a = l.api;
  // The chain stops at the first missing symbol, leaving the later slots null from `api{}`;
  // curlApi() hands the table out only when `ok` is set.
  bool ok = bind(lib, "curl_global_init", a.global_init, l.error) &&
            bind(lib, "curl_easy_init", a.easy_init, l.error) &&
            bind(lib, "curl_easy_setopt", a.easy_setopt, l.error) &&
            bind(lib, "curl_easy_getinfo", a.easy_getinfo, l.error) &&
            bind(lib, "curl_easy_cleanup", a.easy_cleanup, l.error) &&
            bind(lib, "curl_easy_strerror", a.easy_strerror, l.error) &&
            bind(lib, "curl_multi_init", a.multi_init, l.error) &&
            bind(lib, "curl_multi_add_handle", a.multi_add_handle, l.error) &&
            bind(lib, "curl_multi_remove_handle", a.multi_remove_handle, l.error) &&
            bind(lib, "curl_multi_perform", a.multi_perform, l.error) &&
            bind(lib, "curl_multi_info_read", a.multi_info_read, l.error) &&
            bind(lib, "curl_multi_timeout", a.multi_timeout, l.error) &&
            bind(lib, "curl_multi_fdset", a.multi_fdset, l.error) &&
            bind(lib, "curl_multi_cleanup", a.multi_cleanup, l.error) &&
            bind(lib, "curl_slist_append", a.slist_append, l.error) &&
            bind(lib, "curl_slist_free_all", a.slist_free_all, l.error);
  if (!ok) {
    l.error = "libcurl could not be loaded: " + l.error;
    return l;  // the library stays loaded: harmless, and unloading it is not
  }
  if (CURLcode rc = a.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
    l.error = std::string("libcurl could not be set up: ") + a.easy_strerror(rc);
    return l;
  }
  l.ok = true;
  return l;
}

}  // namespace

const CurlApi* curlApi(std::string* error) {
  static std::once_flag once;
  // Never destroyed: transfers are stopped at exit, after static objects may be gone.
  static Loaded* loaded = nullptr;
  // Threads that arrive during the first load wait here until it ends, so `loaded` is set for the
  // lines below.
  std::call_once(once, [] { loaded = new Loaded(load()); });
  if (!loaded->ok) {
    if (error) *error = loaded->error;
    return nullptr;
  }
  return &loaded->api;
}

void setCurlLibraryForTests(const std::string& name) { libraryName() = name; }

}  // namespace services
