/*
 * Reads a text table of levels into checked rows, one level to a line. Each line is stripped of
 * its comment and split into words, which are converted and range-checked column by column; the
 * finished row must then carry the next level number. The first problem throws a TableError, so a
 * caller gets either a complete table or none. A RowReader made for each line puts the table's
 * name and line number in front of the message.
 */
#include "levels/LevelTable.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace leveldesign {

namespace {

// Has to agree with the indexes c[0] to c[7] in parseRow and with the column names in its message.
constexpr int kColumns = 8;

class RowReader {
 public:
  RowReader(std::string tableName, int line) : where_(std::move(tableName) + " line " + std::to_string(line) + ": ") {}

  // Being noreturn lets flag() end in a call to it without returning a value.
  [[noreturn]] void fail(const std::string& message) const { throw TableError(where_ + message); }

  double number(const std::string& text, const char* column) const {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole word must be used up, so "1.5x" is refused. from_chars also accepts "inf" and
    // "nan", which would slip through the range checks or spoil later arithmetic, so isfinite
    // turns them away.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
      fail(std::string(column) + " \"" + text + "\" is not a number");
    return value;
  }

  int whole(const std::string& text, const char* column) const {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12.0" stops at the point and is refused, and a value too large for an int sets ec.
    if (ec != std::errc() || ptr != end) fail(std::string(column) + " \"" + text + "\" is not a whole number");
    return value;
  }

  bool flag(const std::string& text, const char* yes, const char* column) const {
    if (text == yes) return true;
    if (text == "-") return false;
    fail(std::string(column) + " must be \"" + yes + "\" or \"-\", not \"" + text + "\"");
  }

  // Takes "-" for no bits or a comma-separated list such as "0,90,180". The text must not be
  // empty, which holds for words from columnsOf.
  std::vector<double> angles(const std::string& text) const {
    std::vector<double> result;
    if (text == "-") return result;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
      const double a = number(item, "ring bit angle");
      if (a < 0.0 || a >= 360.0) fail("ring bit angle " + item + " is outside 0 to 360");
      result.push_back(a);
    }
    // getline gives no empty item after a final comma, so "10,20," would pass as two angles
    // without this check. An empty item in the middle is already refused by number().
    if (text.back() == ',') fail("ring bit angles end with a comma");
    return result;
  }

 private:
  std::string where_;
};

std::vector<std::string> columnsOf(const std::string& line) {
  std::vector<std::string> columns;
  // Without a '#', find returns npos and substr keeps the whole line. Splitting at white space
  // means the list of ring bits must be written without spaces.
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string word; in >> word;) columns.push_back(word);
  return columns;
}

// The shorter way round the circle: 350 and 10 differ by 340, so the gap is 20.
double angularGap(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

void checkRingBitsApart(const LevelRow& row, const RowReader& reader) {
  // The angle whose chord at this radius is one bit width: about 8.6 degrees at radius 1.0 and 4.8
  // at 1.8. The radius must already be range-checked, which keeps the argument of asin small.
  const double widthDegrees = 2.0 * std::asin(kBitWidth / (2.0 * row.radius)) * 180.0 / std::numbers::pi;
  for (size_t i = 0; i < row.ringBits.size(); ++i)
    for (size_t j = i + 1; j < row.ringBits.size(); ++j)
      if (angularGap(row.ringBits[i], row.ringBits[j]) <= widthDegrees) {
        std::ostringstream message;
        message << "ring bits at " << row.ringBits[i] << " and " << row.ringBits[j] << " degrees touch";
        reader.fail(message.str());
      }
}

LevelRow parseRow(const std::vector<std::string>& c, const RowReader& reader) {
  // Comes first because everything below indexes the columns directly.
  if (c.size() != kColumns)
    reader.fail("expected " + std::to_string(kColumns) + " columns (level bits radius speed dir flip speedto ringbits), found " +
                std::to_string(c.size()));
  LevelRow row;
  row.level = reader.whole(c[0], "level");
  row.bits = reader.whole(c[1], "bits");
  if (row.bits < 1) reader.fail("a level needs at least one bit in the queue");
  row.radius = reader.number(c[2], "radius");
  if (row.radius < kMinRadius || row.radius > kMaxRadius) reader.fail("radius " + c[2] + " is outside 1.0 to 1.8");
  row.speed = reader.number(c[3], "speed");
  if (row.speed < 0.0) reader.fail("speed " + c[3] + " is negative");
  if (c[4] != "R" && c[4] != "L") reader.fail("dir must be R or L, not \"" + c[4] + "\"");
  row.goLeft = c[4] == "L";
  row.dirChange = reader.flag(c[5], "flip", "flip");
  // "-" leaves the optional empty, meaning no speed change, whereas 0 is a real speed to swap to.
  if (c[6] != "-") {
    row.speedChange = reader.number(c[6], "speedto");
    if (*row.speedChange < 0.0) reader.fail("speedto " + c[6] + " is negative");
  }
  row.ringBits = reader.angles(c[7]);
  checkRingBitsApart(row, reader);
  return row;
}

}  // namespace

std::vector<LevelRow> parseLevelTable(std::istream& in, const std::string& tableName) {
  std::vector<LevelRow> rows;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    // Counts blank and comment lines too, so the number in a message matches the line in the file.
    ++lineNumber;
    const auto columns = columnsOf(line);
    if (columns.empty()) continue;
    const RowReader reader(tableName, lineNumber);
    LevelRow row = parseRow(columns, reader);
    row.line = lineNumber;
    // Levels must run 1, 2, 3 and so on without gaps: after two rows only level 3 is accepted, so
    // a repeated or skipped level is refused.
    const int expected = static_cast<int>(rows.size()) + 1;
    if (row.level != expected) reader.fail("level " + std::to_string(row.level) + " out of order: expected level " + std::to_string(expected));
    rows.push_back(std::move(row));
  }
  // A table of nothing but comments is an error too, so a returned list has at least one level.
  if (rows.empty()) throw TableError(tableName + ": the table has no levels");
  return rows;
}

std::vector<LevelRow> readLevelTable(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw TableError(file + ": cannot be read");
  return parseLevelTable(in, file);
}

}  // namespace leveldesign
