#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

// The last bytes of a stream that one thread reads while another may look at it.
class StreamTail {
 public:
  explicit StreamTail(size_t limit) : limit_(limit) {}

  void Add(std::string_view bytes) {
    const std::lock_guard lock(mutex_);
    if (bytes.size() >= limit_) {
      text_.assign(bytes.substr(bytes.size() - limit_));
      return;
    }
    text_.append(bytes);
    // Trimmed only once it holds twice the limit, so that a stream of small pieces is not moved
    // for each of them.
    if (text_.size() >= 2 * limit_) text_.erase(0, text_.size() - limit_);
  }

  std::string Text() const {
    const std::lock_guard lock(mutex_);
    return text_.size() > limit_ ? text_.substr(text_.size() - limit_) : text_;
  }

 private:
  size_t limit_;
  mutable std::mutex mutex_;
  std::string text_;
};
