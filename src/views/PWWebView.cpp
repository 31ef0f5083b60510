#include "views/PWWebView.h"

#include "engine/Engine.h"

namespace game {

namespace {

platform::Browser* browserOf(const engine::Component& caller) {
  auto* browser = caller.services().get<platform::Browser>();
  if (!browser) caller.log().write(caller.className(), "no browser on this platform");
  return browser;
}

bool refused(const engine::Component& caller, const std::string& address) {
  caller.log().write(caller.className(), "the browser refused the address '" + address + "'");
  return false;
}

}  // namespace

platform::PageOptions PWWebView::PageOptions(const std::string& title) {
  platform::PageOptions o;
  o.title = title;
  o.closeText = "CLOSE";
  o.barColour = "E56161";
  o.textColour = "FED715";
  o.backgroundColour = "E56161";
  o.hideSpinner = true;
  o.hideHistoryButtons = true;
  return o;
}

bool PWWebView::ShowPage(const engine::Component& caller, const std::string& address, const std::string& title) {
  auto* browser = browserOf(caller);
  if (!browser) return false;
  return browser->showPage(address, PageOptions(title)) || refused(caller, address);
}

bool PWWebView::OpenAddress(const engine::Component& caller, const std::string& address) {
  auto* browser = browserOf(caller);
  if (!browser) return false;
  return browser->open(address) || refused(caller, address);
}
}  // namespace game
