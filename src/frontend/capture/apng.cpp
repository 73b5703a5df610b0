#include "capture/apng.h"

extern "C" {
#include <libavutil/rational.h>
}
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace capture {
namespace {

// zlib's default level, as FFmpeg's encoder used: the files stay the size they were, and the
// workers keep well ahead of real time.
constexpr int LEVEL = Z_DEFAULT_COMPRESSION;
constexpr std::uint8_t FILTER_NONE = 0, FILTER_UP = 2;
constexpr std::uint8_t COLOUR_RGB = 2, COLOUR_INDEXED = 3;
// Frames on their way to the file, at most, for each worker: enough to keep them all busy.
constexpr std::size_t AHEAD_PER_WORKER = 2;

using Bytes = std::vector<std::uint8_t>;

// A frame's pixels, row after row: a palette index each, or R, G, B.
struct ApngFrame final : PreparedPicture {
  int width = 0, height = 0, bytes_per_pixel = 1;
  Bytes bytes;
  std::size_t row_bytes() const { return std::size_t(width) * std::size_t(bytes_per_pixel); }
  const std::uint8_t* row(int y) const { return bytes.data() + std::size_t(y) * row_bytes(); }
};

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
};

// The bounding box of the pixels that differ between two frames of one size; w 0 when none do.
Area changed_area(const ApngFrame& a, const ApngFrame& b) {
  const std::size_t bpp = std::size_t(a.bytes_per_pixel), row_bytes = a.row_bytes();
  int top = -1, bottom = -1, left = a.width, right = -1;
  for (int y = 0; y < a.height; ++y) {
    const std::uint8_t* p = a.row(y);
    const std::uint8_t* q = b.row(y);
    if (std::memcmp(p, q, row_bytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    std::size_t first = 0, last = row_bytes - 1;  // the row differs: both ends exist
    while (p[first] == q[first]) ++first;
    while (p[last] == q[last]) --last;
    left = std::min(left, int(first / bpp));
    right = std::max(right, int(last / bpp));
  }
  if (top < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// The area's rows, each filtered (Up, all zeros, for a row the same as the one above it, as the
// rows of glyphs and scaled rows often are; None for the rest), as one zlib stream. Empty when
// deflate fails.
Bytes deflate_area(const ApngFrame& f, const Area& a, int level) {
  const std::size_t bpp = std::size_t(f.bytes_per_pixel);
  const std::size_t row_bytes = std::size_t(a.w) * bpp;
  Bytes raw((row_bytes + 1) * std::size_t(a.h));
  std::uint8_t* out = raw.data();
  for (int y = a.y; y < a.y + a.h; ++y) {
    const std::uint8_t* row = f.row(y) + std::size_t(a.x) * bpp;
    const bool up = y > a.y && std::memcmp(row, row - f.row_bytes(), row_bytes) == 0;
    *out++ = up ? FILTER_UP : FILTER_NONE;
    if (up) {
      std::memset(out, 0, row_bytes);
    } else {
      std::memcpy(out, row, row_bytes);
    }
    out += row_bytes;
  }
  uLongf size = compressBound(uLong(raw.size()));
  Bytes z(size);
  if (compress2(z.data(), &size, raw.data(), uLong(raw.size()), level) != Z_OK) return {};
  z.resize(size);
  return z;
}

void put32(Bytes& b, std::uint32_t v) {
  b.insert(b.end(),
           {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}
void put16(Bytes& b, std::uint16_t v) {
  b.insert(b.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
}

// Threads that deflate, taking jobs in the order given.
class Workers {
 public:
  using Job = std::packaged_task<Bytes()>;

  explicit Workers(int count) {
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { run(); });
  }
  ~Workers() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  std::future<Bytes> submit(std::function<Bytes()> work) {
    Job job(std::move(work));
    std::future<Bytes> result = job.get_future();
    {
      const std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return result;
  }

 private:
  void run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

class ApngEncoder final : public VideoEncoder {
 public:
  ApngEncoder(const std::string& path, const VideoFormat& format, int workers)
      : path_(path),
        format_(format),
        indexed_(!format.colours.empty() && format.colours.size() <= 256),
        ahead_(AHEAD_PER_WORKER * std::size_t(std::max(1, workers))),
        workers_(std::max(1, workers)) {
    for (std::size_t i = 0; indexed_ && i < format.colours.size(); ++i) {
      index_of_.emplace(format.colours[i], std::uint8_t(i));
    }
    // The frame's time, 1 / rate, as the nearest fraction with 16-bit terms.
    int num = 0, den = 0;
    av_reduce(&num, &den, std::int64_t(format.rate.den), std::int64_t(format.rate.num), 65535);
    delay_num_ = std::uint16_t(num);
    delay_den_ = std::uint16_t(den);
  }

  bool open(const std::string& file, std::string& error) {
    file_.reset(std::fopen(file.c_str(), "wb"));
    if (!file_) return fail(std::strerror(errno), error);
    static constexpr std::uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::fwrite(SIGNATURE, 1, sizeof SIGNATURE, file_.get()) != sizeof SIGNATURE) {
      return fail(std::strerror(errno), error);
    }
    Bytes header;
    put32(header, std::uint32_t(format_.width));
    put32(header, std::uint32_t(format_.height));
    header.insert(header.end(), {8, indexed_ ? COLOUR_INDEXED : COLOUR_RGB, 0, 0, 0});
    if (!chunk("IHDR", header, error)) return false;
    if (indexed_) {
      Bytes palette;
      for (const std::uint32_t c : format_.colours) {
        palette.insert(palette.end(),
                       {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
      }
      if (!chunk("PLTE", palette, error)) return false;
    }
    actl_at_ = std::ftell(file_.get()) + 8;
    Bytes animation;
    put32(animation, std::uint32_t(format_.frames));
    put32(animation, 0);  // plays forever, as GIFs do
    return chunk("acTL", animation, error);
  }

  PreparedFrame prepare(const render::Picture& picture, int, std::string& error) const override {
    if (picture.width != format_.width || picture.height != format_.height) {
      fail("a frame of another size", error);
      return nullptr;
    }
    auto f = std::make_unique<ApngFrame>();
    f->width = picture.width;
    f->height = picture.height;
    f->bytes_per_pixel = indexed_ ? 1 : 3;
    f->bytes.resize(f->row_bytes() * std::size_t(f->height));
    std::uint8_t* out = f->bytes.data();
    if (indexed_) {
      std::uint32_t last_colour = ~0u;
      std::uint8_t index = 0;
      for (const std::uint32_t p : picture.pixels) {
        if (p != last_colour) {
          const auto it = index_of_.find(p);
          if (it == index_of_.end()) {
            fail("a colour outside the video's palette", error);
            return nullptr;
          }
          last_colour = p;
          index = it->second;
        }
        *out++ = index;
      }
    } else {
      for (const std::uint32_t p : picture.pixels) {
        *out++ = std::uint8_t(p >> 16);
        *out++ = std::uint8_t(p >> 8);
        *out++ = std::uint8_t(p);
      }
    }
    return f;
  }

  bool add(PreparedFrame frame, std::string& error) override {
    if (!frame) return fail("no frame", error);
    std::shared_ptr<const ApngFrame> next(static_cast<ApngFrame*>(frame.release()));
    // The first frame is the whole picture; every other one only the area that changed.
    const Area area = last_ ? changed_area(*last_, *next) : Area{0, 0, next->width, next->height};
    if (area.w == 0) return repeat(error);
    last_ = std::move(next);
    return queue(area, error);
  }

  bool repeat(std::string& error) override {
    if (!last_) return fail("no frame to repeat", error);
    return queue({0, 0, 1, 1}, error);
  }

  bool finish(std::string& error) override {
    if (!write_ready(0, error) || !chunk("IEND", {}, error)) return false;
    if (std::uint64_t(frames_) != format_.frames) {
      // Counted ahead wrongly: the true count goes in, where the file can be gone back over.
      Bytes count;
      put32(count, std::uint32_t(frames_));
      if (actl_at_ < 0 || std::fseek(file_.get(), actl_at_, SEEK_SET) != 0 ||
          std::fwrite(count.data(), 1, count.size(), file_.get()) != count.size()) {
        return fail("cannot state the frame count", error);
      }
      // The chunk's check value covers the count.
      Bytes data = count;
      put32(data, 0);
      if (std::fseek(file_.get(), actl_at_ + 8, SEEK_SET) != 0 || !write_crc("acTL", data, error)) {
        return false;
      }
    }
    std::FILE* f = file_.release();
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    const int saved = errno;
    if (std::fclose(f) != 0 || !flushed) return fail(std::strerror(flushed ? errno : saved), error);
    return true;
  }

  std::int64_t frames() const override { return frames_; }

 private:
  struct Pending {
    Area area;
    std::future<Bytes> data;
  };

  bool fail(const std::string& what, std::string& error) const {
    error = "cannot write " + path_ + ": " + what;
    return false;
  }

  // The next frame: the area of the last frame, deflated on a worker.
  bool queue(const Area& area, std::string& error) {
    std::shared_ptr<const ApngFrame> frame = last_;
    pending_.push_back(
        {area, workers_.submit([frame, area] { return deflate_area(*frame, area, LEVEL); })});
    ++frames_;
    return write_ready(ahead_, error);
  }

  // Writes the frames deflated already, in order, and waits for more until at most `keep` are
  // on their way.
  bool write_ready(std::size_t keep, std::string& error) {
    while (!pending_.empty() &&
           (pending_.size() > keep ||
            pending_.front().data.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
      Pending p = std::move(pending_.front());
      pending_.pop_front();
      const Bytes data = p.data.get();
      if (data.empty()) return fail("deflate failed", error);
      if (!write_frame(p.area, data, error)) return false;
    }
    return true;
  }

  bool write_frame(const Area& a, const Bytes& data, std::string& error) {
    Bytes control;
    put32(control, sequence_++);
    put32(control, std::uint32_t(a.w));
    put32(control, std::uint32_t(a.h));
    put32(control, std::uint32_t(a.x));
    put32(control, std::uint32_t(a.y));
    put16(control, delay_num_);
    put16(control, delay_den_);
    control.insert(control.end(), {0, 0});  // the area stays as drawn; it replaces what was there
    if (!chunk("fcTL", control, error)) return false;
    // The first frame is the picture itself (IDAT); the others are frame data with a number.
    if (!first_written_) {
      first_written_ = true;
      return chunk("IDAT", data, error);
    }
    Bytes numbered;
    numbered.reserve(data.size() + 4);
    put32(numbered, sequence_++);
    numbered.insert(numbered.end(), data.begin(), data.end());
    return chunk("fdAT", numbered, error);
  }

  bool chunk(const char (&type)[5], const Bytes& data, std::string& error) {
    Bytes length;
    put32(length, std::uint32_t(data.size()));
    if (std::fwrite(length.data(), 1, 4, file_.get()) != 4 ||
        std::fwrite(type, 1, 4, file_.get()) != 4 ||
        (!data.empty() && std::fwrite(data.data(), 1, data.size(), file_.get()) != data.size())) {
      return fail(std::strerror(errno), error);
    }
    return write_crc(type, data, error);
  }

  // The check value of a chunk of `type` whose data is `data`, written where the file is.
  bool write_crc(const char (&type)[5], const Bytes& data, std::string& error) {
    uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(type), 4);
    if (!data.empty()) crc = crc32_z(crc, data.data(), data.size());
    Bytes tail;
    put32(tail, std::uint32_t(crc));
    if (std::fwrite(tail.data(), 1, 4, file_.get()) != 4) return fail(std::strerror(errno), error);
    return true;
  }

  std::string path_;
  VideoFormat format_;
  bool indexed_;
  std::size_t ahead_;
  std::unordered_map<std::uint32_t, std::uint8_t> index_of_;
  std::uint16_t delay_num_ = 1, delay_den_ = 70;
  std::unique_ptr<std::FILE, FileClose> file_;
  long actl_at_ = -1;  // where the frame count is in the file
  std::shared_ptr<const ApngFrame> last_;
  std::deque<Pending> pending_;
  std::uint32_t sequence_ = 0;
  std::int64_t frames_ = 0;
  bool first_written_ = false;
  Workers workers_;  // last: its threads end before the frames they read go
};

}  // namespace

std::unique_ptr<VideoEncoder> open_apng(const std::string& file, const std::string& path,
                                        const VideoFormat& format, int workers,
                                        std::string& error) {
  auto encoder = std::make_unique<ApngEncoder>(path, format, workers);
  if (!encoder->open(file, error)) return nullptr;
  return encoder;
}

}  // namespace capture
