#pragma once
#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/RuntimeLibrary.h"

namespace platform {

// The libcurl functions a web request uses, from libcurl opened (and set up) by the first
// request: it and its TLS, LDAP and SSH libraries are not loaded before the first frame.
struct CurlLibrary {
  // The libcurl the game was built against.
  static constexpr const char* kFile = "libcurl.so.4";
  // The game's one copy, opened and globally initialised on the first call from any thread;
  // nullptr with `why` saying what is missing when it cannot be (every later call says the same).
  static const CurlLibrary* shared(std::string& why);
  // Opens the given file; nullptr with `why` set when it or one of the functions is missing.
  static std::unique_ptr<CurlLibrary> load(const std::string& file, std::string& why);

  decltype(&::curl_global_init) curl_global_init = nullptr;
  decltype(&::curl_easy_init) curl_easy_init = nullptr;
  decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
  decltype(&::curl_easy_perform) curl_easy_perform = nullptr;
  decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
  decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
  decltype(&::curl_easy_strerror) curl_easy_strerror = nullptr;
  decltype(&::curl_slist_append) curl_slist_append = nullptr;
  decltype(&::curl_slist_free_all) curl_slist_free_all = nullptr;

 private:
  explicit CurlLibrary(const std::string& file) : library_(file) {}
  RuntimeLibrary library_;
};

}  // namespace platform
