/*
 * Gathers the mailing-list settings and builds the members address from them. Each setting is
 * picked from the environment first and then from a JSON file, which is read once per
 * fromEnvironment call. Missing values stay empty, except the base address, which keeps its
 * default.
 */
#include "menu/NewsletterAccount.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace game {

namespace {

bool newsletterAlnum(const std::string& s) {
  if (s.empty()) return false;
  // isalnum is defined only for unsigned char values and EOF, so the bytes must not be passed as a
  // signed char.
  for (unsigned char c : s)
    if (!std::isalnum(c)) return false;
  return true;
}

std::string newsletterEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::filesystem::path newsletterConfigFile() {
  std::string base = newsletterEnv("XDG_CONFIG_HOME");
  if (base.empty()) {
    const std::string home = newsletterEnv("HOME");
    // With neither variable set the path is empty, which the reader takes as having no file.
    if (home.empty()) return {};
    base = home + "/.config";
  }
  return std::filesystem::path(base) / "wobblet" / "newsletter.json";
}

// A missing or broken file gives no values; the sign-up then says it is not set up.
nlohmann::json newsletterFileValues() {
  const auto path = newsletterConfigFile();
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nlohmann::json::object();
  std::ifstream in(path);
  // With exceptions off, broken JSON comes back as a discarded value, which is not an object and
  // so ends as no values.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  return j.is_object() ? j : nlohmann::json::object();
}

std::string newsletterPick(const char* envName, const nlohmann::json& file, const char* key) {
  std::string v = newsletterEnv(envName);
  // A variable set to empty text counts as unset, and a file value that is not a string is
  // ignored.
  if (!v.empty()) return v;
  auto it = file.find(key);
  return it != file.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

std::optional<std::string> NewsletterAccount::membersUrl() const {
  // A key "abc-us6" gives the code "us6", while "abc" and "abc-" give no address.
  const auto dash = apiKey.rfind('-');
  if (dash == std::string::npos || dash + 1 >= apiKey.size()) return std::nullopt;
  const std::string dc = apiKey.substr(dash + 1);
  if (!newsletterAlnum(dc) || !newsletterAlnum(listId)) return std::nullopt;
  std::string base = baseUrl;
  if (auto at = base.find("{dc}"); at != std::string::npos) base.replace(at, 4, dc);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/3.0/lists/" + listId + "/members";
}

NewsletterAccount NewsletterAccount::fromEnvironment() {
  const nlohmann::json file = newsletterFileValues();
  NewsletterAccount a;
  a.apiKey = newsletterPick("WOBBLET_NEWSLETTER_API_KEY", file, "apiKey");
  a.listId = newsletterPick("WOBBLET_NEWSLETTER_LIST_ID", file, "listId");
  if (std::string base = newsletterPick("WOBBLET_NEWSLETTER_BASE_URL", file, "baseUrl"); !base.empty())
    a.baseUrl = base;
  return a;
}

}  // namespace game
