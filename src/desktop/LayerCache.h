#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace desktop {

// Pictures worked out once and kept while they are asked for: a word of text at a size, an
// icon at a size, a panel's shadow. At most `bound` are kept; past it the ones asked for
// longest ago go first, except those something still holds (a laid-out label, the frame being
// painted), which would only be made again. Looked up by anything that compares with the key
// (a string_view for a string), so asking costs no copy.
template <class Key, class Value>
class LayerCache {
 public:
  using Kept = std::shared_ptr<const Value>;
  explicit LayerCache(size_t bound) : bound_(std::max<size_t>(bound, 1)) {}

  // The kept value for the key; `make` works it out (a Kept, null for "nothing to show")
  // the first time.
  template <class Lookup, class Make>
  const Kept& get(const Lookup& key, Make&& make) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
      if (entries_.size() >= bound_) makeRoom();
      it = entries_.emplace(Key(key), Entry{make(), 0}).first;
      ++made_;
    }
    it->second.lastAsked = ++clock_;
    return it->second.value;
  }
  size_t size() const { return entries_.size(); }
  // How many values were worked out since the cache began: what a redraw should not grow.
  size_t made() const { return made_; }

 private:
  struct Entry {
    Kept value;
    uint64_t lastAsked;
  };

  // Down to three quarters of the bound with the new one, so a screen that shows one more
  // than fits does not drop one on every frame.
  void makeRoom() {
    std::vector<std::pair<uint64_t, typename std::map<Key, Entry, std::less<>>::iterator>> loose;
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.value.use_count() <= 1) loose.emplace_back(it->second.lastAsked, it);
    std::sort(loose.begin(), loose.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t target = bound_ - bound_ / 4 - 1;
    for (const auto& [asked, it] : loose) {
      if (entries_.size() <= target) break;
      entries_.erase(it);
    }
  }

  size_t bound_;
  std::map<Key, Entry, std::less<>> entries_;
  uint64_t clock_ = 0;
  size_t made_ = 0;
};

}  // namespace desktop
