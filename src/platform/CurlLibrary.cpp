/*
 * Opens libcurl at run time and fills a table of function pointers, all or nothing. Only shared
 * runs the global set-up; load just opens the file and finds the functions.
 */
#include "platform/CurlLibrary.h"

namespace platform {

const CurlLibrary* CurlLibrary::shared(std::string& why) {
  return openedOnce<CurlLibrary>(why, [](std::string& missing) {
    auto library = load(kFile, missing);
    // A failed global set-up shows up as every request failing, with its reason.
    if (library) library->curl_global_init(CURL_GLOBAL_DEFAULT);
    return library;
  });
}

std::unique_ptr<CurlLibrary> CurlLibrary::load(const std::string& file, std::string& why) {
  // The constructor is private, so make_unique could not call it.
  std::unique_ptr<CurlLibrary> c(new CurlLibrary(file));
  RuntimeLibrary& l = c->library_;
  // The chain stops at the first failure, so no function is looked up in a file that did not open.
  const bool complete = l.opened() && l.find("curl_global_init", c->curl_global_init) &&
                        l.find("curl_easy_init", c->curl_easy_init) && l.find("curl_easy_setopt", c->curl_easy_setopt) &&
                        l.find("curl_easy_perform", c->curl_easy_perform) &&
                        l.find("curl_easy_getinfo", c->curl_easy_getinfo) &&
                        l.find("curl_easy_cleanup", c->curl_easy_cleanup) &&
                        l.find("curl_easy_strerror", c->curl_easy_strerror) &&
                        l.find("curl_slist_append", c->curl_slist_append) &&
                        l.find("curl_slist_free_all", c->curl_slist_free_all);
  if (!complete) {
    why = l.why();
    // Returning drops c and its library, so a partly filled table never reaches a caller.
    return nullptr;
  }
  return c;
}

}  // namespace platform
