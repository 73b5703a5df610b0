/*
 * Stamps device events with their frame for the attached sink.
 */
#include "pc/trace.h"

namespace pc {

void EventLog::emit(std::string_view name, std::string_view values) {
  // now_ is a reference, so this reads the current time.
  if (sink_) sink_->event(frame_of(now_), name, values);
}

}  // namespace pc
