#define PCRE2_CODE_UNIT_WIDTH 8
#include "menu/EmailPattern.h"

#include <pcre2.h>

#include <memory>

namespace game {

namespace {

constexpr const char* kEmailRegex =
    R"(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.)"
    R"(([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.)"
    R"(([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)";

// Enough for every real address many times over; a pathological input stops here instead.
constexpr uint32_t kEmailMatchLimit = 200000;
constexpr uint32_t kEmailDepthLimit = 10000;
// The longest address mail can carry (a 254-character path); in bytes, so that a text of
// letters outside ASCII is judged by the same bound it would be sent with.
constexpr size_t kMaxEmailBytes = 254;

struct CompiledEmailPattern {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  CompiledEmailPattern() {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kEmailRegex), PCRE2_ZERO_TERMINATED,
                         PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
    context = pcre2_match_context_create(nullptr);
    if (context) {
      pcre2_set_match_limit(context, kEmailMatchLimit);
      pcre2_set_depth_limit(context, kEmailDepthLimit);
    }
  }
  ~CompiledEmailPattern() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
  CompiledEmailPattern(const CompiledEmailPattern&) = delete;
  CompiledEmailPattern& operator=(const CompiledEmailPattern&) = delete;
};

const CompiledEmailPattern& emailPattern() {
  static const CompiledEmailPattern pattern;  // compiled once; matching only reads it
  return pattern;
}

}  // namespace

bool IsEmailAddress(std::string_view text) {
  // The pattern's nested repeats take time that grows with the square of the text's length,
  // which the match limit does not bound; no mail address is longer than this anyway.
  if (text.size() > kMaxEmailBytes) return false;
  const CompiledEmailPattern& p = emailPattern();
  if (!p.code || !p.context) return false;
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
      pcre2_match_data_create_from_pattern(p.code, nullptr), &pcre2_match_data_free);
  if (!data) return false;
  // Invalid UTF-8, a hit match limit or any other error counts as no match.
  const int rc = pcre2_match(p.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data.get(),
                             p.context);
  return rc > 0;
}

}  // namespace game
