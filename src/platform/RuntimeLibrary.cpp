#include "platform/RuntimeLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace platform {

RuntimeLibrary::RuntimeLibrary(std::string file) : file_(std::move(file)) {
  // Every function at once, so a library too old for the game fails here and not mid-clip.
  handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = dlerror();
    why_ = file_ + " cannot be loaded" + (reason ? std::string(" (") + reason + ")" : std::string());
  }
}

void* RuntimeLibrary::address(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* found = dlsym(handle_, name);
  if (!found && why_.empty()) why_ = file_ + " lacks " + name;
  return found;
}

}  // namespace platform
