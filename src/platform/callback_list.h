#pragma once
// A list of listeners called in the order they were added. Listeners may add or
// remove listeners (themselves included) while the list is being called: removed
// ones are skipped at once, added ones are first called on the next call.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace tilefall::platform {

template <typename... Args>
class CallbackList {
 public:
  using Id = uint64_t;
  using Callback = std::function<void(Args...)>;

  // An empty callback is not added; the answer is then 0, which removes nothing.
  Id Add(Callback callback) {
    if (!callback) return 0;
    const Id id = nextId_++;
    entries_.push_back(Entry{id, std::move(callback)});
    return id;
  }

  void Remove(Id id) {
    for (auto& e : entries_)
      if (e.id == id) e.callback = nullptr;
    if (depth_ == 0) Compact();
  }

  void Clear() {
    for (auto& e : entries_) e.callback = nullptr;
    if (depth_ == 0) Compact();
  }

  size_t Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.callback); });
  }

  // A listener that throws stops this call; the list stays usable.
  void Invoke(Args... args) {
    struct Depth {
      CallbackList& list;
      explicit Depth(CallbackList& l) : list(l) { ++list.depth_; }
      ~Depth() {
        if (--list.depth_ == 0) list.Compact();
      }
    } depth(*this);
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      if (!entries_[i].callback) continue;
      Callback call = entries_[i].callback;  // the listener may remove itself while it runs
      call(args...);
    }
  }

 private:
  struct Entry {
    Id id;
    Callback callback;
  };
  void Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.callback; }),
                   entries_.end());
  }

  std::vector<Entry> entries_;
  Id nextId_ = 1;
  int depth_ = 0;
};

}  // namespace tilefall::platform
