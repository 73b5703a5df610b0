// Device events, for the capture tool's trace and for tests. Every event carries the frame in
// which it happens.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/timing.h"

namespace pc {

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // values: the event's decimal values separated by single spaces, or a word such as "program".
  virtual void event(std::uint64_t frame, std::string_view name, std::string_view values) = 0;
};

// Where the devices report their events. Costs one test when nobody listens.
class EventLog {
 public:
  explicit EventLog(const Ticks& now) : now_(now) {}

  void attach(TraceSink* sink) { sink_ = sink; }
  bool listening() const { return sink_ != nullptr; }

  // An event with up to eight decimal values.
  template <std::size_t N>
  void emit(std::string_view name, const int (&values)[N]) {
    static_assert(N >= 1 && N <= 8);
    if (!sink_) return;
    // Each value takes at most 11 characters ("-2147483648") and a space before it: the text
    // fits by construction.
    char text[N * 12];
    char* end = text;
    for (std::size_t i = 0; i < N; ++i) {
      if (i) *end++ = ' ';
      end = std::to_chars(end, text + sizeof text, values[i]).ptr;
    }
    emit(name, std::string_view(text, std::size_t(end - text)));
  }
  void emit(std::string_view name, std::string_view values);

 private:
  const Ticks& now_;
  TraceSink* sink_ = nullptr;
};

}  // namespace pc
