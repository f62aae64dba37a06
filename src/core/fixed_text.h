// Fixed-capacity text buffers: the setup keeps its paths and names in
// buffers of fixed size, and a value that does not fit is cut, never spilled.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace core {

template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t kCapacity = N;  // bytes, terminator included

  FixedText() { buf_[0] = '\0'; }
  FixedText(std::string_view s) { assign(s); }  // NOLINT(google-explicit-constructor)

  FixedText& assign(std::string_view s) {
    len_ = s.size() < N - 1 ? s.size() : N - 1;
    if (len_) std::memcpy(buf_, s.data(), len_);  // an empty view may carry no pointer
    buf_[len_] = '\0';
    return *this;
  }
  FixedText& operator=(std::string_view s) { return assign(s); }
  FixedText& append(std::string_view s) {
    std::size_t room = N - 1 - len_;
    std::size_t n = s.size() < room ? s.size() : room;
    if (n) std::memcpy(buf_ + len_, s.data(), n);
    len_ += n;
    buf_[len_] = '\0';
    return *this;
  }
  FixedText& operator+=(std::string_view s) { return append(s); }
  void clear() { assign({}); }

  const char* c_str() const { return buf_; }
  std::string str() const { return std::string(buf_, len_); }
  std::string_view view() const { return std::string_view(buf_, len_); }
  operator std::string_view() const { return view(); }  // NOLINT
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  char back() const { return len_ ? buf_[len_ - 1] : '\0'; }
  void pop_back() {
    if (len_) buf_[--len_] = '\0';
  }

 private:
  char buf_[N];
  std::size_t len_ = 0;
};

}  // namespace core
