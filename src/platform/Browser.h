#pragma once
#include <string>
#include <vector>

namespace platform {

// How an in-app page looks: a web view over the game with a top bar and a close button.
// Colours are six hexadecimal digits without a number sign; empty means the browser's own.
struct PageOptions {
  std::string title;
  std::string closeText;
  std::string barColour;
  std::string textColour;
  std::string backgroundColour;
  std::string loadingColour;
  bool hideSpinner = false;
  bool hideHistoryButtons = false;
  int insetTop = 0, insetLeft = 0, insetRight = 0, insetBottom = 0;
};

// Opens web, store and mail addresses outside the game.
class Browser {
 public:
  virtual ~Browser() = default;
  // false when the address is refused (only http, https and mailto are opened) or the
  // opener could not be started.
  virtual bool open(const std::string& address) = 0;
  // A page over the game. The desktop has no embedded web view, so its pages open in the
  // system browser; the same address rules hold.
  virtual bool showPage(const std::string& address, const PageOptions&) { return open(address); }
};

// Only http://, https:// and mailto: addresses, without control characters.
bool isOpenableAddress(const std::string& address);

// The desktop's opener: xdg-open started directly (never through a shell).
class XdgBrowser : public Browser {
 public:
  bool open(const std::string& address) override;
};

// Remembers what it was asked to open, in the system browser and as in-app pages.
class RecordingBrowser : public Browser {
 public:
  struct Page {
    std::string address;
    PageOptions options;
  };
  bool open(const std::string& address) override {
    if (!isOpenableAddress(address)) return false;
    opened.push_back(address);
    return true;
  }
  bool showPage(const std::string& address, const PageOptions& options) override {
    if (!isOpenableAddress(address)) return false;
    pages.push_back({address, options});
    return true;
  }
  std::vector<std::string> opened;
  std::vector<Page> pages;
};

}  // namespace platform
