#pragma once
#include <string>
#include <vector>

namespace platform {

// Opens web, store and mail addresses outside the game.
class Browser {
 public:
  virtual ~Browser() = default;
  // false when the address is refused (only http, https and mailto are opened) or the
  // opener could not be started.
  virtual bool open(const std::string& address) = 0;
};

// Only http://, https:// and mailto: addresses, without control characters.
bool isOpenableAddress(const std::string& address);

// The desktop's opener: xdg-open started directly (never through a shell).
class XdgBrowser : public Browser {
 public:
  bool open(const std::string& address) override;
};

class RecordingBrowser : public Browser {
 public:
  bool open(const std::string& address) override {
    if (!isOpenableAddress(address)) return false;
    opened.push_back(address);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace platform
