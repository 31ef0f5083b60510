/*
 * Checks the text of command-line values and reads decimal numbers strictly. Each validator
 * returns an empty text to accept a value and a message to refuse it, and first asks
 * switchInsteadOfValue() whether the value is really the next switch. Numbers pass a spelling
 * check before std::from_chars reads them, so its wider grammar never decides what is accepted.
 * decimalNumbers() applies the same rules to each part of a joined list.
 */
#include "desktop/SwitchValues.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace desktop {

namespace {

// A value that starts like a switch is one: the switch before it was given no value.
// ("-1" and "-.5" are numbers, "-inf" and "-nan" are refused as numbers, not as switches.)
std::string switchInsteadOfValue(const std::string& value) {
  // A lone "-" is too short to be a switch and passes as a value.
  if (value.size() < 2 || value[0] != '-') return "";
  if (std::isdigit(static_cast<unsigned char>(value[1])) || value[1] == '.') return "";
  std::string rest;
  for (char c : value.substr(1)) rest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (rest == "inf" || rest == "infinity" || rest == "nan") return "";
  return "needs a value, but the next word is the switch " + value;
}

bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Digits with an optional sign, decimal point and exponent: what from_chars would also take as
// "nan", "inf" or (with a prefix) hexadecimal is refused before it is read.
bool decimalSpelling(const std::string& text) {
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // An "e" must be followed by digits, so "1e" and "1e+" are refused.
    if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  }
  // Anything left over refuses the whole text: "1.5x" stops at 3 of 4 characters.
  return i == text.size();
}

// Stream output keeps the bounds short in messages: 0.5 stays "0.5", where std::to_string would
// give "0.500000".
std::string shown(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

std::optional<double> decimalNumber(const std::string& text) {
  if (text.empty() || !decimalSpelling(text)) return std::nullopt;
  // std::from_chars takes a leading minus but no plus, so the plus is stepped over.
  const char* begin = text.c_str() + (text[0] == '+' ? 1 : 0);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(begin, text.c_str() + text.size(), value);
  // A well-spelled number can still be too large for a double: "1e999" ends here.
  if (ec != std::errc() || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::vector<double>> decimalNumbers(const std::string& text, char separator, size_t count) {
  std::vector<double> values;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    // An empty part is no number, so "1::2" and a separator at either end refuse the whole list.
    const auto value = decimalNumber(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

CLI::Validator wholeNumberIn(long long lo, long long hi) {
  const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
  // The bounds and their text are captured by value, as the validator outlives this call.
  return CLI::Validator(
      [lo, hi, range](std::string& value) -> std::string {
        if (auto asSwitch = switchInsteadOfValue(value); !asSwitch.empty()) return asSwitch;
        if (!allDigits(value)) return "expected a whole number from " + range + " in decimal digits, got \"" + value + "\"";
        long long n = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n, 10);
        // The error code catches digits too many for a long long, where n is left unset by the
        // read and could not be compared with the bounds.
        if (ec != std::errc() || n < lo || n > hi) return "expected a whole number from " + range + ", got " + value;
        value = std::to_string(n);
        return "";
      },
      "INT in " + range, "WholeNumber");
}

CLI::Validator numberIn(double lo, double hi) {
  const std::string range = shown(lo) + " to " + shown(hi);
  return CLI::Validator(
      [lo, hi, range](std::string& value) -> std::string {
        if (auto asSwitch = switchInsteadOfValue(value); !asSwitch.empty()) return asSwitch;
        const auto n = decimalNumber(value);
        if (!n) return "expected a finite decimal number from " + range + ", got \"" + value + "\"";
        // Both bounds are allowed values. The text is left as it was typed, unlike in
        // wholeNumberIn().
        if (*n < lo || *n > hi) return "expected a number from " + range + ", got " + value;
        return "";
      },
      "NUMBER in " + range, "Number");
}

CLI::Validator pathValue() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        // Tested first, since switchInsteadOfValue() lets an empty text through.
        if (value.empty()) return "expected a path, got an empty text";
        return switchInsteadOfValue(value);
      },
      "PATH", "Path");
}

CLI::Validator textValue() {
  return CLI::Validator([](std::string& value) { return switchInsteadOfValue(value); }, "TEXT", "Text");
}

}  // namespace desktop
