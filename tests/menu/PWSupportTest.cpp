/*
 * Checks the support mail from its text to the moment it is opened. The escaping is tested by
 * itself, then the finished mailto address for several platform names, and last the button, which
 * must report the click, vibrate and pass that same address to the browser service.
 */
#include <gtest/gtest.h>

#include "state/PWConfig.h"
#include "state/PWEnvironment.h"
#include "support/LaunchFixture.h"
#include "menu/PWSupport.h"

// Escaping works on bytes, not characters: the two bytes of "é" become "%c3%a9". A space turns
// into "%20", never a plus sign, and a real plus becomes "%2b".
TEST(MyEscapeURL, KeepsUnreservedCharactersAndPercentEncodesEveryOtherByteInLowerCase) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  for (const Case& c : std::vector<Case>{
           {"a+b c", "a%2bb%20c"},
           {"Hi, Please see my issue below:", "Hi%2c%20Please%20see%20my%20issue%20below%3a"},
           {"AZaz09-_.~*()", "AZaz09-_.~*()"},
           {"caf\xc3\xa9", "caf%c3%a9"},
           {"line\nbreak\t", "line%0abreak%09"},
           {"?&=#/%'\"!", "%3f%26%3d%23%2f%25%27%22%21"},
           {"\x7f", "%7f"},
           {"", ""},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(game::PWSupport::MyEscapeURL(c.text), c.escaped);
  }
}

TEST(SupportMail, NamesThePlatformInTheSubjectAndLeavesTheAddressAsItIs) {
  struct Case {
    const char* environment;
    const char* address;
  };
  // The same greeting as in the escaping cases, already escaped; it does not depend on the
  // platform.
  const std::string body = "&body=Hi%2c%20Please%20see%20my%20issue%20below%3a";
  for (const Case& c : std::vector<Case>{
           {"Android", "mailto:help@example.com?subject=Android%20Support%20Issue"},
           {"iOS", "mailto:help@example.com?subject=iOS%20Support%20Issue"},
           {"VantorEditor", "mailto:help@example.com?subject=VantorEditor%20Support%20Issue"},
           {"", "mailto:help@example.com?subject=Unknown%20Platform%20Support%20Issue"},
       }) {
    SCOPED_TRACE(c.environment);
    EXPECT_EQ(game::PWSupport::SupportMailAddress("help@example.com", c.environment), c.address + body);
  }
}

class SupportButton : public testsupport::LaunchFixture {};

TEST_F(SupportButton, ReportsClicksVibratesAndHandsTheMailToTheAddressOpener) {
  launchAndComeBackToTheMenu();
  auto& support = session->engine().createObject("Support").addComponent<game::PWSupport>();
  // Drops what the launch recorded, since the journal is compared whole and in order.
  journal->clear();
  support.SendEmail();
  EXPECT_EQ(*journal, (testsupport::Journal{"event app_support", testsupport::kClick, testsupport::kLight}));
  const std::string address = component<game::PWConfig>()->supportEmail;
  EXPECT_EQ(address, "support@example.com");
  // The expected address is built with "Android", so the launched session has to report that
  // platform.
  EXPECT_EQ(browser->opened, std::vector<std::string>{game::PWSupport::SupportMailAddress(address, "Android")});
}
