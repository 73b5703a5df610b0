// quillmoor-capture --video: a short scroll of the tutorial in every format, read back with
// FFmpeg's libraries: the frames, their times at the VGA's rate, and their pixels against the
// capture tool's PNGs of the same frames.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "capture/video.h"
#include "common/virtual_run.h"
#include "render/png.h"
#include "support/png_decode.h"
#include "support/process.h"

namespace capture {
namespace {

namespace fs = std::filesystem;
using render::Picture;

const std::string CAPTURE = QUILLMOOR_CAPTURE;

// What a video file holds, as the libraries read it.
struct Decoded {
  std::string codec;
  int width = 0, height = 0;
  AVPixelFormat pix_fmt = AV_PIX_FMT_NONE;
  AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
  AVColorSpace colorspace = AVCOL_SPC_UNSPECIFIED;
  AVRational time_base{0, 1}, avg_frame_rate{0, 1}, r_frame_rate{0, 1};
  AVRational sample_aspect_ratio{0, 1};
  std::vector<std::int64_t> pts;  // of every decoded frame, in time_base
  std::vector<Picture> pictures;  // every frame as 8-bit RGB
};

std::optional<Decoded> decode(const std::string& path) {
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
  std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> input(
      raw, [](AVFormatContext* f) { avformat_close_input(&f); });
  if (avformat_find_stream_info(input.get(), nullptr) < 0) return std::nullopt;
  const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return std::nullopt;
  const AVStream* stream = input->streams[index];
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!decoder) return std::nullopt;
  std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> codec(
      avcodec_alloc_context3(decoder), [](AVCodecContext* c) { avcodec_free_context(&c); });
  avcodec_parameters_to_context(codec.get(), stream->codecpar);
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return std::nullopt;

  Decoded out;
  out.codec = decoder->name;
  out.width = stream->codecpar->width;
  out.height = stream->codecpar->height;
  out.range = stream->codecpar->color_range;
  out.colorspace = stream->codecpar->color_space;
  out.time_base = stream->time_base;
  out.avg_frame_rate = stream->avg_frame_rate;
  out.r_frame_rate = stream->r_frame_rate;
  out.sample_aspect_ratio = stream->sample_aspect_ratio.num ? stream->sample_aspect_ratio
                                                            : stream->codecpar->sample_aspect_ratio;
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(),
                                                     [](AVFrame* f) { av_frame_free(&f); });
  std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(),
                                                        [](AVPacket* p) { av_packet_free(&p); });
  auto take_frames = [&] {
    while (avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
      out.pix_fmt = AVPixelFormat(frame->format);
      out.pts.push_back(frame->best_effort_timestamp);
      SwsContext* sws =
          sws_getContext(frame->width, frame->height, out.pix_fmt, frame->width, frame->height,
                         AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
      if (out.pix_fmt == AV_PIX_FMT_YUV420P) {
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(sws, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
      }
      std::vector<std::uint8_t> rgb(std::size_t(frame->width) * std::size_t(frame->height) * 3);
      std::uint8_t* dst[] = {rgb.data()};
      const int stride[] = {frame->width * 3};
      sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
      sws_freeContext(sws);
      Picture p(frame->width, frame->height);
      for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        p.pixels[i] = render::rgb(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
      }
      out.pictures.push_back(std::move(p));
    }
  };
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    if (packet->stream_index == index) avcodec_send_packet(codec.get(), packet.get());
    av_packet_unref(packet.get());
    take_frames();
  }
  avcodec_send_packet(codec.get(), nullptr);
  take_frames();
  return out;
}

// The frame delays of an animated PNG as its fcTL chunks state them: numerator, denominator.
std::vector<std::pair<int, int>> apng_delays(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string b{std::istreambuf_iterator<char>(in), {}};
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
  };
  std::vector<std::pair<int, int>> delays;
  for (std::size_t at = 8; at + 12 <= b.size();) {
    const std::uint32_t length = u32(at);
    if (b.compare(at + 4, 4, "fcTL") == 0) {
      const std::size_t d = at + 8 + 20;  // after sequence, width, height, x and y offsets
      delays.emplace_back(std::uint8_t(b[d]) << 8 | std::uint8_t(b[d + 1]),
                          std::uint8_t(b[d + 2]) << 8 | std::uint8_t(b[d + 3]));
    }
    at += 12 + length;
  }
  return delays;
}

// Mean absolute difference of two pictures' channels.
double mean_error(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return 1e9;
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift = 0; shift <= 16; shift += 8) {
      sum += std::abs(int(a.pixels[i] >> shift & 0xFF) - int(b.pixels[i] >> shift & 0xFF));
    }
  }
  return sum / double(a.pixels.size() * 3);
}

class Video : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quillmoor-video-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs the capture tool with `args` and a PNG of every frame from `from` to `to`.
  support::ProcessResult capture(std::vector<std::string> args, std::uint64_t from,
                                 std::uint64_t to) const {
    args.insert(args.begin(), CAPTURE);
    for (std::uint64_t n = from; n <= to; ++n) {
      args.insert(args.end(), {"--png", std::to_string(n) + ":" + png(n)});
    }
    return support::run_process(args);
  }
  std::string png(std::uint64_t frame) const { return path("f" + std::to_string(frame) + ".png"); }
  Picture read_png(std::uint64_t frame) const {
    std::string error;
    const auto p = support::read_png(png(frame), error);
    EXPECT_TRUE(p) << error;
    return p ? *p : Picture();
  }

  fs::path dir_;
};

// The tutorial opened, then Down held: still frames, then one half-row step a frame.
std::string scroll_script() {
  std::string keys = "wait 10";
  for (const char* k : frontend::menu_keys_to(2)) keys += std::string(", tap ") + k + ", wait 10";
  return keys +
         ", tap enter, wait 20, press down, wait 12, release down, wait 5, press esc, wait 3, "
         "release esc, wait 10, press esc, wait 3, release esc";
}
std::uint64_t scroll_start() {
  return 10 + 11 * frontend::menu_keys_to(2).size() + 21;
}

TEST_F(Video, TheRateIsTheVgasExactFraction) {
  EXPECT_EQ(FRAME_RATE_NUM, 283220);
  EXPECT_EQ(FRAME_RATE_DEN, 4041);
  EXPECT_NEAR(double(FRAME_RATE_NUM) / double(FRAME_RATE_DEN), 70.086, 0.001);
}

TEST_F(Video, LosslessFormatsHoldEveryFrameExactly) {
  const std::uint64_t from = scroll_start() - 3, to = scroll_start() + 14;
  const std::size_t count = to - from + 1;
  struct Case {
    std::string name;
    std::vector<std::string> extra;
    int width, height;
  };
  const Case cases[] = {
      {"scroll.apng", {}, 720, 400},
      {"scroll.gif", {}, 720, 400},
      {"scaled.apng", {"--scale", "2"}, 1440, 1080},  // more than 256 colours: RGB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--keys", scroll_script(),      "--video", path(c.name),
                                     "--from", std::to_string(from), "--to",    std::to_string(to)};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const support::ProcessResult r = capture(args, from, to);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");  // no progress line when stderr is no terminal
    const auto video = decode(path(c.name));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, c.width);
    EXPECT_EQ(video->height, c.height);
    ASSERT_EQ(video->pictures.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_TRUE(video->pictures[i] == read_png(from + i)) << "frame " << from + i;
    }
    if (c.name.ends_with(".gif")) {
      // Two hundredths of a second a frame, the shortest that plays alike everywhere.
      EXPECT_EQ(av_cmp_q(video->time_base, {1, 100}), 0);
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(video->pts[i] - video->pts[0], 2 * i);
    } else {
      // The nearest fraction to 4041/283220 s with 16-bit terms, in every frame.
      int num = 0, den = 0;
      av_reduce(&num, &den, FRAME_RATE_DEN, FRAME_RATE_NUM, 65535);
      const auto delays = apng_delays(path(c.name));
      ASSERT_EQ(delays.size(), count);
      for (const auto& d : delays) EXPECT_EQ(d, std::make_pair(num, den));
      EXPECT_NEAR(double(num) / den * FRAME_RATE_NUM / FRAME_RATE_DEN, 1.0, 1e-7);
    }
  }
}

TEST_F(Video, AnimatedPngOfTheMenuHoldsEveryFrameExactly) {
  // The menu coming up and standing: frames that change whole, in part (a colour of the bar)
  // and not at all, each stored as the area that changed.
  const std::uint64_t from = 0, to = 40;
  const support::ProcessResult r =
      capture({"--keys", "wait 60, press esc, wait 3, release esc", "--video", path("menu.apng"),
               "--from", std::to_string(from), "--to", std::to_string(to)},
              from, to);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto video = decode(path("menu.apng"));
  ASSERT_TRUE(video);
  ASSERT_EQ(video->pictures.size(), to - from + 1);
  for (std::size_t i = 0; i < video->pictures.size(); ++i) {
    EXPECT_TRUE(video->pictures[i] == read_png(from + i)) << "frame " << from + i;
  }
  EXPECT_EQ(apng_delays(path("menu.apng")).size(), to - from + 1);
}

TEST_F(Video, SharedFormatsRunAtTheExactRateIn709) {
  const std::uint64_t from = scroll_start() - 3, to = scroll_start() + 14;
  const std::size_t count = to - from + 1;
  for (const std::string name : {"scroll.mp4", "scroll.webm"}) {
    SCOPED_TRACE(name);
    const support::ProcessResult r =
        capture({"--keys", scroll_script(), "--video", path(name), "--from", std::to_string(from),
                 "--to", std::to_string(to), "--scale", "2"},
                from, to);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto video = decode(path(name));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->codec, name.ends_with(".mp4") ? "h264" : "vp9");
    EXPECT_EQ(video->width, 1440);
    EXPECT_EQ(video->height, 1080);
    EXPECT_EQ(video->pix_fmt, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(video->range, AVCOL_RANGE_MPEG);
    EXPECT_EQ(video->colorspace, AVCOL_SPC_BT709);
    ASSERT_EQ(video->pictures.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      // Every frame where the exact rate puts it: exactly in MP4, to the millisecond WebM counts.
      const double exact = double(i) * FRAME_RATE_DEN / FRAME_RATE_NUM;
      const double at = double(video->pts[i] - video->pts[0]) * av_q2d(video->time_base);
      EXPECT_NEAR(at, exact, name.ends_with(".mp4") ? 1e-9 : 0.0005) << "frame " << i;
      // Lossy, but the same picture: no channel swapped, no range or matrix mistaken.
      EXPECT_LT(mean_error(video->pictures[i], read_png(from + i)), 3.0) << "frame " << i;
    }
    if (name.ends_with(".mp4")) {
      const AVRational rate{int(FRAME_RATE_NUM), int(FRAME_RATE_DEN)};
      EXPECT_EQ(av_cmp_q(video->avg_frame_rate, rate), 0);
      EXPECT_EQ(av_cmp_q(video->r_frame_rate, rate), 0);
      EXPECT_EQ(video->time_base.den % FRAME_RATE_NUM, 0);
    }
  }
}

// A picture drawn 8 dots a character runs the VGA on its 25.175 MHz clock: a video that starts on
// it is 640 pixels wide and plays at that clock's rate, 125875/1796 frames a second.
TEST_F(Video, AnEightDotPictureRecordsAtTheRateOfItsClock) {
  // An XBin of 80 x 25 cells, in the console font and the BIOS's colours: 8 dots by nature.
  std::string xbin =
      std::string("XBIN\x1a") + char(80) + char(0) + char(25) + char(0) + char(16) + char(0);
  for (int i = 0; i < 80 * 25; ++i) xbin += {char('A' + i % 26), char(0x1E)};
  const std::string file = path("eight.xb");
  std::ofstream(file, std::ios::binary) << xbin;
  const pc::Rational rate = pc::DotTiming{pc::DOT_CLOCK_25_HZ, 8}.frame_rate();
  // Enter tapped in frame 5 shows the page from frame 7 on.
  const std::string keys = "wait 5, tap enter, wait 30, tap esc, wait 20, tap esc";
  for (const std::string name : {"eight.mp4", "eight.apng"}) {
    SCOPED_TRACE(name);
    const support::ProcessResult r = capture({"--open", file, "--keys", keys, "--video", path(name),
                                              "--from", "10", "--to", "20", "--scale", "1"},
                                             10, 20);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto video = decode(path(name));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, 640);
    EXPECT_EQ(video->height, 400);
    ASSERT_EQ(video->pictures.size(), 11u);
    if (name.ends_with(".mp4")) {
      const AVRational want{int(rate.num), int(rate.den)};
      EXPECT_EQ(av_cmp_q(video->avg_frame_rate, want), 0);
      EXPECT_EQ(av_cmp_q(video->r_frame_rate, want), 0);
    } else {
      int num = 0, den = 0;
      av_reduce(&num, &den, std::int64_t(rate.den), std::int64_t(rate.num), 65535);
      for (const auto& d : apng_delays(path(name))) EXPECT_EQ(d, std::make_pair(num, den));
      for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_TRUE(video->pictures[i] == read_png(10 + i)) << "frame " << 10 + i;
      }
    }
  }
}

TEST_F(Video, TheFramesOwnSizeSaysItsPixelsAreTall) {
  // 720x400 on a 4:3 screen: each pixel 27/20 as tall as wide, which MP4 and WebM state.
  for (const std::string name : {"small.mp4", "small.webm"}) {
    SCOPED_TRACE(name);
    const support::ProcessResult r =
        support::run_process({CAPTURE, "--keys", "wait 10, press esc, wait 3, release esc",
                              "--video", path(name), "--scale", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto video = decode(path(name));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, 720);
    EXPECT_EQ(video->height, 400);
    if (name.ends_with(".mp4")) {
      EXPECT_EQ(av_cmp_q(video->sample_aspect_ratio, {20, 27}), 0);
    } else {  // WebM stores a whole display width: 533 for 533 1/3
      EXPECT_NEAR(av_q2d(video->sample_aspect_ratio) * 720 / 400, 4.0 / 3, 0.005);
    }
  }
}

int exit_frame(const std::string& trace) {
  std::ifstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find(" exit ") != std::string::npos) return std::stoi(line);
  }
  return -1;
}

TEST_F(Video, RunsToTheEndOrPastItWithTheScreenAsLeft) {
  const std::string quit = "wait 10, press esc, wait 3, release esc";
  // No --to: every frame to the one in which the program ends.
  ASSERT_EQ(
      capture({"--keys", quit, "--video", path("end.gif"), "--trace", path("trace.txt")}, 0, 0)
          .status,
      0);
  const int end = exit_frame(path("trace.txt"));
  ASSERT_GT(end, 10);
  const auto to_end = decode(path("end.gif"));
  ASSERT_TRUE(to_end);
  EXPECT_EQ(to_end->pictures.size(), std::size_t(end) + 1);

  // Past the end the frames show the screen as the program left it, as --png does.
  const std::uint64_t from = std::uint64_t(end) - 2, to = std::uint64_t(end) + 6;
  ASSERT_EQ(capture({"--keys", quit, "--video", path("past.gif"), "--from", std::to_string(from),
                     "--to", std::to_string(to)},
                    from, to)
                .status,
            0);
  const auto past = decode(path("past.gif"));
  ASSERT_TRUE(past);
  ASSERT_EQ(past->pictures.size(), to - from + 1);
  for (std::size_t i = 0; i < past->pictures.size(); ++i) {
    EXPECT_TRUE(past->pictures[i] == read_png(from + i)) << "frame " << from + i;
  }
}

TEST_F(Video, ShowsProgressOnlyOnATerminal) {
  // Under script(1) stderr is a terminal: the line counts up and ends with the whole count.
  const std::string out = support::shell_output(
      "script -qec \"" + CAPTURE + " --keys 'wait 10, press esc, wait 3, release esc' --video " +
      path("tty.gif") + " --from 2 --to 9\" /dev/null");
  EXPECT_NE(out.find("quillmoor-capture: video: 8 of 8 frames\r\n"), std::string::npos) << out;
  // Elsewhere, nothing: the other tests see an empty stderr.
}

TEST_F(Video, OutputErrorsSayWhyExitTwoAndLeaveNothing) {
  fs::create_directories(dir_ / "a-dir.mp4");
  const std::string quit = "wait 10, press esc, wait 3, release esc";
  struct Case {
    std::vector<std::string> args;
    std::string message;  // part of the one line on stderr
  };
  const Case cases[] = {
      {{"--video", path("clip.avi")}, "unknown video type"},
      {{"--video", path("clip")}, "unknown video type"},
      {{"--video", path("no/such/dir/clip.mp4")}, "No such file or directory"},
      {{"--video", path("a-dir.mp4")}, "Is a directory"},
      {{"--video", path("clip.gif"), "--from", "9", "--to", "8"}, "before --from"},
      {{"--video", path("clip.gif"), "--from", "5000"}, "before --from 5000"},
      {{"--video", path("clip.gif"), "--scale", "2"}, "256 colours"},
      {{"--video", path("clip.gif"), "--to", "x"}, "bad number"},
      {{"--video"}, "missing value"},
      {{"--to", "20"}, "--video, which is missing"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {CAPTURE, "--keys", quit};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const support::ProcessResult r = support::run_process(args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename(), "a-dir.mp4") << "left behind: " << entry.path();
  }
}

}  // namespace
}  // namespace capture
