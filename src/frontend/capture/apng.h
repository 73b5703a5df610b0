// Animated PNG written by the video module itself rather than through FFmpeg's encoder, which
// deflates one frame after another on one thread. Here each frame's changed area (its bounding
// box against the frame before) is deflated on worker threads, several frames at once, and the
// chunks are written in the frames' order. Every frame has its own fcTL, so a frame that repeats
// the one before is a 1x1 frame of the same pixel.
#pragma once

#include <memory>
#include <string>

#include "capture/video_encoder.h"

namespace capture {

// An encoder writing `format` (kind apng) into `file`; nullptr and `error` (naming `path`) on
// failure. `workers`: threads that deflate.
std::unique_ptr<VideoEncoder> open_apng(const std::string& file, const std::string& path,
                                        const VideoFormat& format, int workers, std::string& error);

}  // namespace capture
