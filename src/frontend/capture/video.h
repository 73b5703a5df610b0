// Video files of a run's frames, through FFmpeg's libraries: H.264 in MP4 for sharing, VP9 in
// WebM, and animated PNG and GIF with every pixel exact. FFmpeg and everything it needs live in
// the video module (video_encoder.h), loaded only when a video is written: a run without one
// starts without them.
#pragma once

#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/timing.h"
#include "render/picture.h"

namespace capture {

// The frame rate of mode 3 as an exact fraction: the dot clock over the dots of a frame,
// 283220/4041 frames a second (70.086...).
inline constexpr std::int64_t FRAME_RATE_NUM =
    std::int64_t(pc::DOT_CLOCK_HZ / std::gcd(pc::DOT_CLOCK_HZ, pc::DOTS_PER_FRAME));
inline constexpr std::int64_t FRAME_RATE_DEN =
    std::int64_t(pc::DOTS_PER_FRAME / std::gcd(pc::DOT_CLOCK_HZ, pc::DOTS_PER_FRAME));

// GIF can say only hundredths of a second, and players stretch a frame shorter than two to a
// tenth: a GIF holds every frame for 2/100 s and so plays at 0.71 times the VGA's speed.
inline constexpr int GIF_FRAMES_PER_SECOND = 50;

enum class VideoKind { mp4, webm, apng, gif };

// The kind a file name asks for by its extension (.mp4, .webm, .apng, .gif), or nullopt.
std::optional<VideoKind> video_kind(std::string_view path);

// Whether the kind keeps every pixel exactly (animated PNG and GIF).
constexpr bool lossless(VideoKind kind) {
  return kind == VideoKind::apng || kind == VideoKind::gif;
}

struct VideoFormat {
  VideoKind kind = VideoKind::mp4;
  int width = 0, height = 0;
  // How many frames the video will hold, where known (animated PNG states it first).
  std::uint64_t frames = 0;
  // Frames a second: the rate of the dot clock the run's frames were made on.
  pc::Rational rate{std::uint64_t(FRAME_RATE_NUM), std::uint64_t(FRAME_RATE_DEN)};
  // For the lossless kinds: every colour any frame holds, at most 256, so that the frames can be
  // indexed through one palette. Empty, or more than 256: animated PNG stores RGB, and GIF, which
  // holds at most 256, cannot be written.
  std::vector<std::uint32_t> colours;
};

// A picture converted for the encoder (what it holds is the encoder's).
class PreparedPicture {
 public:
  virtual ~PreparedPicture() = default;
};
using PreparedFrame = std::unique_ptr<PreparedPicture>;

// Writes frames, one after another at the VGA's frame rate, through the front ends' output
// writer (common/output_file.h): the video takes the target's place only when it is finished
// whole. Any failure, and a writer destroyed before finish, leaves nothing behind.
class VideoWriter {
 public:
  // nullptr and `error` on failure (the video module missing among them).
  // `lanes`: how many threads may prepare frames at once.
  static std::unique_ptr<VideoWriter> open(const std::string& path, const VideoFormat& format,
                                           int lanes, std::string& error);
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // Converts a picture of the size the video was opened with. Threads may call it at once, each
  // with a lane of its own, 0 to lanes - 1. nullptr and `error` on failure.
  PreparedFrame prepare(const render::Picture& picture, int lane, std::string& error) const;
  // The next frame.
  bool add(PreparedFrame frame, std::string& error);
  bool add(const render::Picture& picture, std::string& error);
  // The next frame, the same picture as the one before.
  bool repeat(std::string& error);
  // Ends the stream, writes the index and puts the file in place.
  bool finish(std::string& error);

  std::int64_t frames() const;

  struct State;

 private:
  explicit VideoWriter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace capture
