#pragma once
#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// The checks every switch value goes through before it is used. Numbers are read as plain
// decimal text only: "010" is ten (never octal eight), "0x10", "nan" and "inf" are refused,
// and so is a value that is really the next switch ("--data-dir --headless").

// A whole number from lo to hi. Rewrites the value as its canonical decimal text, so the
// command-line library, which would read a leading 0 as octal, sees what the player meant.
CLI::Validator wholeNumberIn(long long lo, long long hi);
// A finite decimal number from lo to hi.
CLI::Validator numberIn(double lo, double hi);
// A folder or file: neither empty nor the next switch.
CLI::Validator pathValue();
// Any other text: not the next switch.
CLI::Validator textValue();

// The finite decimal number the whole text spells, or nullopt.
std::optional<double> decimalNumber(const std::string& text);
// Numbers joined by `separator` ("0.5:10:20"), each a finite decimal; nullopt unless there are
// exactly `count` of them.
std::optional<std::vector<double>> decimalNumbers(const std::string& text, char separator, size_t count);

}  // namespace desktop
