#pragma once
#include <memory>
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

// The process's one copy of a library (or set of them) that `load` opens, made on the first
// call from any thread, under the compiler's guard; nullptr with `why` set when it cannot be,
// and every later call says the same. `load(why)` returns a std::unique_ptr<Library>.
template <class Library, class Load>
const Library* openedOnce(std::string& why, Load load) {
  struct Opened {
    std::unique_ptr<Library> library;
    std::string why;
  };
  static const Opened opened = [&] {
    Opened o;
    o.library = load(o.why);
    return o;
  }();
  if (!opened.library) why = opened.why;
  return opened.library.get();
}

}  // namespace platform
