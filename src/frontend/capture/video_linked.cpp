// The video module's entry linked in, for the tests and benchmarks that encode in their own
// process.
#include "capture/video_encoder.h"

extern "C" capture::VideoEncoder* QUILLMOOR_VIDEO_ENTRY(const std::string& file,
                                                        const std::string& path,
                                                        const capture::VideoFormat& format,
                                                        int lanes, std::string& error);

namespace capture {

OpenVideoEncoder video_encoder_entry(std::string&) {
  return &QUILLMOOR_VIDEO_ENTRY;
}

}  // namespace capture
