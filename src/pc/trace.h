// Device events, for the capture tool's trace and for tests. Every event carries the frame in
// which it happens.
#pragma once

#include <cstdint>
#include <initializer_list>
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

  void emit(std::string_view name, std::initializer_list<int> values);
  void emit(std::string_view name, std::string_view values);

 private:
  const Ticks& now_;
  TraceSink* sink_ = nullptr;
};

}  // namespace pc
