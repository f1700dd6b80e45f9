// libcurl, loaded on first use rather than linked: it brings some thirty shared
// libraries that a game which never reaches a server should not pay for at start-up.
// Its header gives the types only; the functions come from this table.
#pragma once

#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include <string>

namespace services {

struct CurlApi {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int* running);
  CURLMsg* (*multi_info_read)(CURLM*, int* left);
  CURLMcode (*multi_timeout)(CURLM*, long* ms);
  CURLMcode (*multi_fdset)(CURLM*, fd_set* read, fd_set* write, fd_set* except, int* maxFd);
  CURLMcode (*multi_cleanup)(CURLM*);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
};

// The loaded library (once per process), or nullptr with the reason in *error.
const CurlApi* curlApi(std::string* error = nullptr);
// Tests: the library name to load instead of "libcurl.so.4" (before the first use).
void setCurlLibraryForTests(const std::string& name);

}  // namespace services
