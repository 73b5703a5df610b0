// The video module's side of VideoWriter: FFmpeg encoding frames into a file the writer has
// opened. The module (quillmoor-video.so, built from video.cpp) is loaded on the first video and
// stays loaded; tests and benchmarks may link the same code in instead (video_linked.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "capture/video.h"

namespace capture {

// Each kind's file name extension, FFmpeg muxer and encoder.
struct VideoKindInfo {
  VideoKind kind;
  std::string_view extension;
  const char* muxer;
  const char* encoder;
};
inline constexpr VideoKindInfo VIDEO_KINDS[] = {
    {VideoKind::mp4, ".mp4", "mp4", "libx264"},
    {VideoKind::webm, ".webm", "webm", "libvpx-vp9"},
    {VideoKind::apng, ".apng", "apng", "apng"},
    {VideoKind::gif, ".gif", "gif", "gif"},
};

class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;
  // As VideoWriter's, which forwards to these.
  virtual PreparedFrame prepare(const render::Picture& picture, int lane,
                                std::string& error) const = 0;
  virtual bool add(PreparedFrame frame, std::string& error) = 0;
  virtual bool repeat(std::string& error) = 0;
  // Ends the stream and writes the index; the writer then puts the file in place.
  virtual bool finish(std::string& error) = 0;
  virtual std::int64_t frames() const = 0;
};

// The module's one entry: an encoder writing `format` into `file` (a name the writer has opened,
// /proc/self/fd/N, never read as a URL), messages naming `path`. nullptr and `error` on failure;
// the caller owns the encoder.
using OpenVideoEncoder = VideoEncoder* (*)(const std::string& file, const std::string& path,
                                           const VideoFormat& format, int lanes,
                                           std::string& error);
#define QUILLMOOR_VIDEO_ENTRY quillmoor_open_video_encoder
#define QUILLMOOR_VIDEO_ENTRY_NAME "quillmoor_open_video_encoder"
// The version the module was built at, which must be the tool's own.
#define QUILLMOOR_VIDEO_VERSION_NAME "quillmoor_video_version"

// The entry, loaded from the module (video_loader.cpp) or linked in (video_linked.cpp); nullptr
// and `error` when the module cannot be loaded.
OpenVideoEncoder video_encoder_entry(std::string& error);

}  // namespace capture
