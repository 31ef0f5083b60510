/*
 * Reads and writes clipboard text through an interface, with an in-memory version whose writes can
 * be made to fail.
 */
#pragma once
#include <string>

namespace platform {

// The system clipboard's text.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool setText(const std::string& text) = 0;
  virtual std::string text() const = 0;
};

class RecordingClipboard : public Clipboard {
 public:
  bool setText(const std::string& t) override {
    // A refused write keeps the earlier contents, which text still returns.
    if (!works) return false;
    contents = t;
    return true;
  }
  std::string text() const override { return contents; }
  std::string contents;
  bool works = true;
};

}  // namespace platform
