// The video module: FFmpeg encoding a run's frames (video_encoder.h). Built as the shared object
// that the capture tool loads for --video, its one exported symbol the entry below.
#include "capture/apng.h"
#include "capture/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <unordered_map>

namespace capture {
namespace {

const VideoKindInfo& info(VideoKind kind) {
  for (const VideoKindInfo& k : VIDEO_KINDS) {
    if (k.kind == kind) return k;
  }
  return VIDEO_KINDS[0];
}

std::string av_error(int rc) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(rc, text, sizeof text);
  return text;
}

struct FormatFree {
  void operator()(AVFormatContext* f) const {
    if (f->pb) avio_closep(&f->pb);
    avformat_free_context(f);
  }
};
struct CodecFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};

}  // namespace

// A picture converted for the encoder: an AVFrame of the codec's pixel format.
struct FfmpegFrame final : PreparedPicture {
  explicit FfmpegFrame(AVFrame* f) : frame(f) {}
  ~FfmpegFrame() override { av_frame_free(&frame); }
  FfmpegFrame(const FfmpegFrame&) = delete;
  FfmpegFrame& operator=(const FfmpegFrame&) = delete;
  AVFrame* frame;
};

class FfmpegEncoder final : public VideoEncoder {
 public:
  bool open(const std::string& file, const VideoFormat& f, int lanes, std::string& error);

  PreparedFrame prepare(const render::Picture& picture, int lane,
                        std::string& error) const override;
  bool add(PreparedFrame frame, std::string& error) override;
  bool repeat(std::string& error) override;
  bool finish(std::string& error) override;
  std::int64_t frames() const override { return next_pts; }

  std::string path;  // the file the user named, for messages
  VideoFormat format;
  std::unique_ptr<AVFormatContext, FormatFree> muxer;
  std::unique_ptr<AVCodecContext, CodecFree> codec;
  AVStream* stream = nullptr;
  std::unique_ptr<FfmpegFrame> last;  // the frame sent last, for repeats
  std::unique_ptr<AVPacket, PacketFree> packet;
  std::vector<std::unique_ptr<SwsContext, SwsFree>> to_yuv;  // one for each lane
  std::unordered_map<std::uint32_t, std::uint8_t> index_of;
  std::int64_t next_pts = 0;

  bool fail(const std::string& what, std::string& error) const {
    error = "cannot write " + path + ": " + what;
    return false;
  }

  // Sends a frame (nullptr: the end of the stream) and writes every packet the encoder has ready.
  bool send(const AVFrame* f, std::string& error) {
    int rc = avcodec_send_frame(codec.get(), f);
    if (rc < 0) return fail("encoding: " + av_error(rc), error);
    while ((rc = avcodec_receive_packet(codec.get(), packet.get())) >= 0) {
      if (packet->duration == 0) packet->duration = 1;  // one frame, in the codec's time base
      av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      rc = av_interleaved_write_frame(muxer.get(), packet.get());
      if (rc < 0) return fail(av_error(rc), error);
    }
    if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) return fail("encoding: " + av_error(rc), error);
    return true;
  }
};

PreparedFrame FfmpegEncoder::prepare(const render::Picture& picture, int lane,
                                     std::string& error) const {
  if (picture.width != format.width || picture.height != format.height) {
    fail("a frame of another size", error);
    return nullptr;
  }
  AVFrame* allocated = av_frame_alloc();
  if (!allocated) {
    fail("out of memory", error);
    return nullptr;
  }
  auto prepared = std::make_unique<FfmpegFrame>(allocated);
  AVFrame* frame = prepared->frame;
  frame->format = codec->pix_fmt;
  frame->width = format.width;
  frame->height = format.height;
  const int rc = av_frame_get_buffer(frame, 0);
  if (rc < 0) {
    fail(av_error(rc), error);
    return nullptr;
  }
  const std::size_t w = std::size_t(picture.width);
  switch (codec->pix_fmt) {
    case AV_PIX_FMT_YUV420P: {
      // The words 0x00RRGGBB lie in memory as B, G, R, 0.
      const auto* src = reinterpret_cast<const std::uint8_t*>(picture.pixels.data());
      const int stride = int(w * 4);
      sws_scale(to_yuv[std::size_t(lane)].get(), &src, &stride, 0, picture.height, frame->data,
                frame->linesize);
      break;
    }
    case AV_PIX_FMT_PAL8: {
      auto* palette = reinterpret_cast<std::uint32_t*>(frame->data[1]);
      for (std::size_t i = 0; i < 256; ++i) {
        palette[i] = i < format.colours.size() ? 0xFF000000u | format.colours[i] : 0xFF000000u;
      }
      std::uint32_t last_colour = ~0u;
      std::uint8_t index = 0;
      for (std::size_t y = 0; y < std::size_t(picture.height); ++y) {
        std::uint8_t* row = frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0];
        for (std::size_t x = 0; x < w; ++x) {
          const std::uint32_t p = picture.pixels[y * w + x];
          if (p != last_colour) {
            const auto it = index_of.find(p);
            if (it == index_of.end()) {
              fail("a colour outside the video's palette", error);
              return nullptr;
            }
            last_colour = p;
            index = it->second;
          }
          row[x] = index;
        }
      }
      break;
    }
    default: {  // RGB24
      for (std::size_t y = 0; y < std::size_t(picture.height); ++y) {
        std::uint8_t* row = frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0];
        for (std::size_t x = 0; x < w; ++x) {
          const std::uint32_t p = picture.pixels[y * w + x];
          row[x * 3] = std::uint8_t(p >> 16);
          row[x * 3 + 1] = std::uint8_t(p >> 8);
          row[x * 3 + 2] = std::uint8_t(p);
        }
      }
      break;
    }
  }
  return prepared;
}

bool FfmpegEncoder::open(const std::string& file, const VideoFormat& f, int lanes,
                         std::string& error) {
  format = f;
  const VideoKindInfo& kind = info(format.kind);
  av_log_set_level(AV_LOG_ERROR);  // the libraries' notes are not the tool's to print
  const AVCodec* encoder = avcodec_find_encoder_by_name(kind.encoder);
  if (!encoder) return fail(std::string("this FFmpeg has no ") + kind.encoder + " encoder", error);
  const bool indexed = !format.colours.empty() && format.colours.size() <= 256;
  if (format.kind == VideoKind::gif && !indexed) {
    return fail(format.colours.empty()
                    ? "a GIF holds 256 colours, too few for the blended lines of a scaled picture "
                      "(use --scale 1, or .apng)"
                    : "a GIF holds 256 colours and these frames have " +
                          std::to_string(format.colours.size()) + " (use .apng)",
                error);
  }
  // FFmpeg reaches the file through its file protocol, and only that: the name is the writer's
  // (/proc/self/fd/N), never read as a URL, and the MP4 muxer reopens it by that name to move
  // its index to the front.
  const std::string url = "file:" + file;

  AVFormatContext* raw_muxer = nullptr;
  int rc = avformat_alloc_output_context2(&raw_muxer, nullptr, kind.muxer, url.c_str());
  if (rc < 0 || !raw_muxer) return fail(av_error(rc), error);
  muxer.reset(raw_muxer);
  rc = av_opt_set(muxer.get(), "protocol_whitelist", "file", 0);
  if (rc < 0) return fail(av_error(rc), error);

  codec.reset(avcodec_alloc_context3(encoder));
  packet.reset(av_packet_alloc());
  if (!codec || !packet) return fail("out of memory", error);
  codec->width = format.width;
  codec->height = format.height;
  // The frame's own 720x400 has pixels 1.35 times as tall as wide (400 lines on a 4:3 screen;
  // 640x400 1.2 times); MP4 and WebM can say so, and players then show it in its shape.
  const bool tall_pixels = format.height == render::VGA_HEIGHT && !lossless(format.kind);
  AVRational shape{1, 1};
  if (tall_pixels) av_reduce(&shape.num, &shape.den, 4 * format.height, 3 * format.width, 1 << 16);
  codec->sample_aspect_ratio = shape;
  codec->time_base = {int(format.rate.den), int(format.rate.num)};
  codec->framerate = {int(format.rate.num), int(format.rate.den)};
  if (format.kind == VideoKind::gif) {
    // GIF counts time in hundredths of a second, and players hold a frame of less than two for a
    // tenth: every frame lasts two, the fastest rate that plays alike everywhere.
    codec->time_base = {1, GIF_FRAMES_PER_SECOND};
    codec->framerate = {GIF_FRAMES_PER_SECOND, 1};
  }
  codec->thread_count = 8;  // more gain little at this size, and each holds frames of memory
  if (lossless(format.kind)) {
    codec->pix_fmt = indexed ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_RGB24;
  } else {
    // 4:2:0 in BT.709 limited range: what every player and browser decodes. The picture is made
    // of flat blocks of 2 pixels and more, so halving the chroma costs little sharpness.
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->color_range = AVCOL_RANGE_MPEG;
    codec->colorspace = AVCOL_SPC_BT709;
    codec->color_primaries = AVCOL_PRI_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
  }
  if (format.kind == VideoKind::mp4) {
    // Faster than real time with room to spare on a busy machine; the flat text picture loses
    // nothing visible to the quicker search, the file grows by about a quarter.
    av_opt_set(codec->priv_data, "preset", "superfast", 0);
    av_opt_set(codec->priv_data, "crf", "18", 0);
  } else if (format.kind == VideoKind::webm) {
    av_opt_set(codec->priv_data, "deadline", "realtime", 0);
    av_opt_set(codec->priv_data, "cpu-used", "8", 0);
    av_opt_set(codec->priv_data, "row-mt", "1", 0);
    av_opt_set(codec->priv_data, "crf", "24", 0);
    codec->bit_rate = 0;
  }
  if (muxer->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  rc = avcodec_open2(codec.get(), encoder, nullptr);
  if (rc < 0) return fail(std::string(kind.encoder) + ": " + av_error(rc), error);

  stream = avformat_new_stream(muxer.get(), nullptr);
  if (!stream) return fail("out of memory", error);
  rc = avcodec_parameters_from_context(stream->codecpar, codec.get());
  if (rc < 0) return fail(av_error(rc), error);
  stream->time_base = codec->time_base;
  stream->sample_aspect_ratio = codec->sample_aspect_ratio;
  stream->avg_frame_rate = codec->framerate;
  stream->r_frame_rate = codec->framerate;

  AVDictionary* io_options = nullptr;
  av_dict_set(&io_options, "protocol_whitelist", "file", 0);
  rc = avio_open2(&muxer->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, &io_options);
  av_dict_free(&io_options);
  if (rc < 0) return fail(av_error(rc), error);
  AVDictionary* options = nullptr;
  if (format.kind == VideoKind::mp4) av_dict_set(&options, "movflags", "+faststart", 0);
  if (format.kind == VideoKind::apng) av_dict_set(&options, "plays", "0", 0);  // loop, as GIFs do
  rc = avformat_write_header(muxer.get(), &options);
  av_dict_free(&options);
  if (rc < 0) return fail(av_error(rc), error);

  for (int lane = 0; codec->pix_fmt == AV_PIX_FMT_YUV420P && lane < std::max(1, lanes); ++lane) {
    to_yuv.emplace_back(sws_getContext(format.width, format.height, AV_PIX_FMT_BGR0, format.width,
                                       format.height, AV_PIX_FMT_YUV420P,
                                       SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!to_yuv.back()) return fail("no colour conversion to YUV 4:2:0", error);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(to_yuv.back().get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  }
  if (indexed) {
    for (std::size_t i = 0; i < format.colours.size(); ++i) {
      index_of.emplace(format.colours[i], std::uint8_t(i));
    }
  }
  return true;
}

bool FfmpegEncoder::add(PreparedFrame frame, std::string& error) {
  if (!frame) return fail("no frame", error);
  last.reset(static_cast<FfmpegFrame*>(frame.release()));  // made by prepare above
  return repeat(error);
}

bool FfmpegEncoder::repeat(std::string& error) {
  if (!last) return fail("no frame to repeat", error);
  last->frame->pts = next_pts++;
  return send(last->frame, error);
}

bool FfmpegEncoder::finish(std::string& error) {
  if (!send(nullptr, error)) return false;
  int rc = av_write_trailer(muxer.get());
  if (rc < 0) return fail(av_error(rc), error);
  rc = avio_closep(&muxer->pb);
  if (rc < 0) return fail(av_error(rc), error);
  return true;
}

}  // namespace capture

extern "C" {

[[gnu::visibility("default")]] extern const char quillmoor_video_version[];
const char quillmoor_video_version[] = QUILLMOOR_VERSION;

[[gnu::visibility("default")]] capture::VideoEncoder* QUILLMOOR_VIDEO_ENTRY(
    const std::string& file, const std::string& path, const capture::VideoFormat& format, int lanes,
    std::string& error) {
  if (format.kind == capture::VideoKind::apng) {
    return capture::open_apng(file, path, format, lanes, error).release();
  }
  auto encoder = std::make_unique<capture::FfmpegEncoder>();
  encoder->path = path;
  if (!encoder->open(file, format, lanes, error)) return nullptr;
  return encoder.release();
}

}  // extern "C"
