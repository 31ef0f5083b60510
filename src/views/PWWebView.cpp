/*
 * Both ways of opening an address run alike: they look up the platform's browser through the
 * caller's services, hand it the address, and on a missing browser or a refusal fall into one
 * shared path that logs, shows the alert and yields false. Nothing is kept between calls. A
 * missing browser leaves two log lines, one from the lookup and one from that path.
 */
#include "views/PWWebView.h"

#include "engine/Engine.h"
#include "views/PWAlertView.h"

namespace game {

namespace {

platform::Browser* browserOf(engine::Component& caller) {
  auto* browser = caller.services().get<platform::Browser>();
  if (!browser) caller.log().write(caller.className(), "no browser on this platform");
  return browser;
}

// Its result is false on purpose, so it can end the || chain of its callers: it runs only when
// nothing opened, and its value becomes theirs.
bool notOpened(engine::Component& caller, const std::string& address) {
  caller.log().write(caller.className(), "the browser refused the address '" + address + "'");
  PWAlertView::Show(caller.object(), PWWebView::NotOpenedText(address));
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

std::string PWWebView::NotOpenedText(const std::string& address) {
  return address.rfind("mailto:", 0) == 0 ? "no mail app could be opened" : "the page could not be opened";
}

bool PWWebView::ShowPage(engine::Component& caller, const std::string& address, const std::string& title) {
  auto* browser = browserOf(caller);
  return (browser && browser->showPage(address, PageOptions(title))) || notOpened(caller, address);
}

bool PWWebView::OpenAddress(engine::Component& caller, const std::string& address) {
  auto* browser = browserOf(caller);
  return (browser && browser->open(address)) || notOpened(caller, address);
}
}  // namespace game
