#pragma once
#include <optional>
#include <string>

namespace game {

// The mailing-list account the sign-up talks to. The key and the list are the studio's
// secrets: they never live in the repository, come from the environment
// (WOBBLET_NEWSLETTER_API_KEY, WOBBLET_NEWSLETTER_LIST_ID, WOBBLET_NEWSLETTER_BASE_URL) or
// from $XDG_CONFIG_HOME/wobblet/newsletter.json ({"apiKey", "listId", "baseUrl"}), and are
// never logged or shown. The environment wins over the file, key by key.
struct NewsletterAccount {
  std::string apiKey;
  std::string listId;
  // Where the service answers; "{dc}" stands for the key's data-centre code. Tests point it
  // at 127.0.0.1.
  std::string baseUrl = kServiceBase;
  // How long the service may take before the sign-up counts as failed.
  long timeoutMs = 15000;

  static constexpr const char* kServiceBase = "https://{dc}.api.mailchimp.com";

  bool configured() const { return !apiKey.empty() && !listId.empty(); }
  // The members address of the list, or none when the key has no data-centre code after its
  // last hyphen, the code is not only letters and digits, or the list id is not either: a
  // bad setting can never point the request at another host or path.
  std::optional<std::string> membersUrl() const;
  // Only https may be used, unless the base address was set to something else on purpose.
  bool insecureAllowed() const { return baseUrl != kServiceBase; }

  static NewsletterAccount fromEnvironment();
};

}  // namespace game
