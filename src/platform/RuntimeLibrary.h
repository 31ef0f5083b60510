#pragma once
#include <string>

namespace platform {

// A shared library opened while the game runs rather than by the loader before main(): the
// heavy ones (video, web requests) and everything they pull in cost the start-up nothing,
// and a game whose machine lacks one still starts and says which is missing when it is used.
// An opened library stays loaded for the life of the process.
class RuntimeLibrary {
 public:
  // Opens the library file (a name the loader searches for, or a path); on failure the
  // handle is empty and why() says which file could not be opened and the loader's reason.
  explicit RuntimeLibrary(std::string file);
  RuntimeLibrary(const RuntimeLibrary&) = delete;
  RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

  bool opened() const { return handle_ != nullptr; }
  const std::string& why() const { return why_; }

  // Points `into` at the named function; false (and why() naming it) when the library lacks it.
  template <class Function>
  bool find(const char* name, Function& into) {
    into = reinterpret_cast<Function>(address(name));
    return into != nullptr;
  }

 private:
  void* address(const char* name);

  std::string file_;
  void* handle_ = nullptr;
  std::string why_;
};

}  // namespace platform
