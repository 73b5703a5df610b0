#include "pc/trace.h"

#include <cstdio>

namespace pc {

void EventLog::emit(std::string_view name, std::initializer_list<int> values) {
  if (!sink_) return;
  char text[64];
  int used = 0;
  for (int v : values) {
    used += std::snprintf(text + used, sizeof text - std::size_t(used), used ? " %d" : "%d", v);
  }
  sink_->event(frame_of(now_), name, std::string_view(text, std::size_t(used)));
}

void EventLog::emit(std::string_view name, std::string_view values) {
  if (sink_) sink_->event(frame_of(now_), name, values);
}

}  // namespace pc
