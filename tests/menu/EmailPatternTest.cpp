#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menu/EmailPattern.h"
#include "menu/NewsletterAccount.h"
#include "menu/PWMailChimpSubscriber.h"
#include "menu/PWMailSignUpView.h"

namespace {

TEST(EmailPattern, AcceptsWhatTheSignUpAcceptsAndNothingElse) {
  struct Case {
    std::string text;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"a@bc.de", true},                 // one letter, a two-letter label and top-level label
      {"a@b.de", false},                 // the label before the top-level label has one letter
      {"ada@example.c", false},          // a one-letter top-level label
      {"ada@example.museum", false},     // more than four letters
      {"ada@example.info", true},
      {"ada+news@example.org", false},   // a plus sign in the local part
      {"ada@192.168.0.1", true},         // a dotted IPv4 address
      {"ada@256.1.1.1", false},
      {"ada.lovelace@example.org", true},
      {"ada-l_2@mail.example.co", true},
      {"1@example.org", false},          // a single character must be an ASCII letter
      {"12@example.org", true},
      {"jürgen@example.de", true},       // Unicode letters are word characters
      {"сергей@example.ru", true},
      {"ada@äxample.de", false},         // a domain label starts with an ASCII letter
      {"ada@exämple.de", true},          // and may go on with any word characters
      {"ada@mail.exämple.de", true},
      {"ada@example.dé", false},         // the top-level label is ASCII
      {"@example.org", false},
      {"ada@", false},
      {"ada", false},
      {"", false},
      {"ada@example.org\n", false},
      {" ada@example.org", false},
      {"ada@@example.org", false},
      {"ada\"@example.org", false},
      {std::string("ada\xff@example.org"), false},  // not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(game::IsEmailAddress(c.text), c.valid);
    EXPECT_EQ(game::PWMailSignUpView::IsEmail(c.text), c.valid);
    EXPECT_EQ(game::PWMailChimpSubscriber::IsEmail(c.text), c.valid);
  }
}

TEST(EmailPattern, HugeAndHostileInputsNeitherHangNorCrash) {
  const std::vector<std::string> inputs = {
      std::string(100000, 'a'),
      [] {
        std::string s;
        for (int i = 0; i < 50000; ++i) s += "a.";
        return s + "@";
      }(),
      std::string(100000, '-') + "!",
      "a@" + std::string(100000, 'b') + ".",
      [] {
        std::string s = "a@";
        for (int i = 0; i < 30000; ++i) s += "ab.";
        return s + "1";
      }(),
  };
  for (const std::string& s : inputs) EXPECT_FALSE(game::IsEmailAddress(s)) << s.substr(0, 20);
  // The longest address mail carries still passes; one byte more does not.
  const std::string longest = std::string(254 - 12, 'a') + "@example.org";
  EXPECT_TRUE(game::IsEmailAddress(longest));
  EXPECT_FALSE(game::IsEmailAddress("a" + longest));
}

TEST(NewsletterAccount, TheMembersAddressComesOnlyFromASoundKeyAndList) {
  struct Case {
    const char* key;
    const char* list;
    const char* base;
    const char* url;  // nullptr: none
  };
  const std::vector<Case> cases = {
      {"0123456789abcdef0123456789abcdef-us21", "a1b2c3d4e5", nullptr,
       "https://us21.api.mailchimp.com/3.0/lists/a1b2c3d4e5/members"},
      {"abc-def-us3", "a1b2c3d4e5", nullptr, "https://us3.api.mailchimp.com/3.0/lists/a1b2c3d4e5/members"},
      {"0123456789abcdef", "a1b2c3d4e5", nullptr, nullptr},        // no hyphen
      {"0123456789abcdef-", "a1b2c3d4e5", nullptr, nullptr},       // nothing after it
      {"key-us1.evil.example", "a1b2c3d4e5", nullptr, nullptr},    // a host in place of a code
      {"key-us1@evil", "a1b2c3d4e5", nullptr, nullptr},
      {"key-us1", "a1b2/../x", nullptr, nullptr},                  // a path in place of a list
      {"key-us1", "a1b2c3d4e5", "http://127.0.0.1:8080/", "http://127.0.0.1:8080/3.0/lists/a1b2c3d4e5/members"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    game::NewsletterAccount a;
    a.apiKey = c.key;
    a.listId = c.list;
    if (c.base) a.baseUrl = c.base;
    const auto url = a.membersUrl();
    if (c.url) {
      ASSERT_TRUE(url.has_value());
      EXPECT_EQ(*url, c.url);
    } else {
      EXPECT_FALSE(url.has_value()) << *url;
    }
  }
}

TEST(NewsletterAccount, ComesFromTheEnvironmentBeforeTheConfigFolder) {
  const std::string dir = testing::TempDir() + "wobblet-newsletter-config";
  std::filesystem::create_directories(dir + "/wobblet");
  {
    std::ofstream f(dir + "/wobblet/newsletter.json");
    f << R"({"apiKey": "filekey-us1", "listId": "filelist", "baseUrl": "http://127.0.0.1:9/"})";
  }
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  unsetenv("WOBBLET_NEWSLETTER_API_KEY");
  unsetenv("WOBBLET_NEWSLETTER_LIST_ID");
  unsetenv("WOBBLET_NEWSLETTER_BASE_URL");
  auto a = game::NewsletterAccount::fromEnvironment();
  EXPECT_EQ(a.apiKey, "filekey-us1");
  EXPECT_EQ(a.listId, "filelist");
  EXPECT_EQ(a.baseUrl, "http://127.0.0.1:9/");
  setenv("WOBBLET_NEWSLETTER_API_KEY", "envkey-us2", 1);
  a = game::NewsletterAccount::fromEnvironment();
  EXPECT_EQ(a.apiKey, "envkey-us2");
  EXPECT_EQ(a.listId, "filelist");
  {
    std::ofstream f(dir + "/wobblet/newsletter.json");
    f << "{ broken";
  }
  unsetenv("WOBBLET_NEWSLETTER_API_KEY");
  a = game::NewsletterAccount::fromEnvironment();
  EXPECT_FALSE(a.configured()) << "a broken file configures nothing";
  EXPECT_EQ(a.baseUrl, game::NewsletterAccount::kServiceBase);
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
