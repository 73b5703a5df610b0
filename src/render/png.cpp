#include "render/png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace render {
namespace {

struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// Colours to palette indices: open addressing in a table four times the palette's largest size,
// so a lookup is a probe or two.
class ColourIndex {
 public:
  static constexpr std::size_t LIMIT = 256;

  // The index of `c`, entered as the next one if it is new; -1 when the palette is full.
  int find_or_add(std::uint32_t c) {
    c &= 0xFFFFFFu;
    std::size_t slot = hash(c);
    while (keys_[slot] != EMPTY) {
      if (keys_[slot] == c) return values_[slot];
      slot = (slot + 1) & (SLOTS - 1);
    }
    if (colours_.size() == LIMIT) return -1;
    keys_[slot] = c;
    values_[slot] = std::uint8_t(colours_.size());
    colours_.push_back(c);
    return values_[slot];
  }
  // The index of `c`, -1 if it is not in the palette.
  int find(std::uint32_t c) const {
    c &= 0xFFFFFFu;
    std::size_t slot = hash(c);
    if (keys_[slot] == c) return values_[slot];
    for (; keys_[slot] != EMPTY; slot = (slot + 1) & (SLOTS - 1)) {
      if (keys_[slot] == c) return values_[slot];
    }
    return -1;
  }
  const std::vector<std::uint32_t>& colours() const { return colours_; }

 private:
  static constexpr std::size_t SLOTS = 4 * LIMIT;
  static constexpr std::uint32_t EMPTY = ~0u;  // no colour: colours are 24 bits
  static std::size_t hash(std::uint32_t c) { return (c * 0x9E3779B1u) >> 22; }
  static std::array<std::uint32_t, SLOTS> filled(std::uint32_t v) {
    std::array<std::uint32_t, SLOTS> a;
    a.fill(v);
    return a;
  }

  // Arrays, not vectors: the row packing's byte stores could alias a vector's pointer, making the
  // compiler load it again for every pixel.
  std::array<std::uint32_t, SLOTS> keys_ = filled(EMPTY);
  std::array<std::uint8_t, SLOTS> values_{};
  std::vector<std::uint32_t> colours_;
};

// The palette of the rows: the colours the source names, else those of every pixel in the order
// they first appear; nullopt past 256 of them.
// The two colours seen last and their indices: a text cell's row is its foreground and its
// background, so most pixels are one of them, found with two comparisons and no lookup.
class RecentColours {
 public:
  bool has(std::uint32_t c) const { return c == colour_[0] || c == colour_[1]; }
  int index_of_recent(std::uint32_t c) const { return c == colour_[0] ? index_[0] : index_[1]; }
  void add(std::uint32_t c, int index) {
    colour_[1] = colour_[0];
    index_[1] = index_[0];
    colour_[0] = c;
    index_[0] = index;
  }
  // The index of `c`, -1 if the palette lacks it.
  int index_of(std::uint32_t c, const ColourIndex& palette) {
    if (has(c)) return index_of_recent(c);
    const int i = palette.find(c);
    add(c, i);
    return i;
  }

 private:
  std::uint32_t colour_[2] = {~0u, ~0u};  // no colour: colours are 24 bits
  int index_[2] = {-1, -1};
};

std::optional<ColourIndex> palette_of(RowSource& rows) {
  ColourIndex index;
  const std::vector<std::uint32_t> named = rows.colours();
  if (!named.empty()) {
    for (const std::uint32_t c : named) {
      if (index.find_or_add(c & 0xFFFFFFu) < 0) return std::nullopt;
    }
    return index;
  }
  const std::size_t width = std::size_t(rows.width());
  RecentColours recent;
  for (int y = 0; y < rows.height(); ++y) {
    const std::uint32_t* row = rows.row(y);
    for (std::size_t x = 0; x < width; ++x) {
      if (recent.has(row[x])) continue;
      const int i = index.find_or_add(row[x]);
      if (i < 0) return std::nullopt;
      recent.add(row[x], i);
    }
  }
  return index;
}

// One row as PNG samples: palette indices packed 2 a byte or 1, or RGB bytes. False when a pixel
// is not in the palette.
bool pack_row(const std::uint32_t* row, std::size_t width, const ColourIndex* palette,
              int bit_depth, std::uint8_t* out) {
  if (!palette) {
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      out[x * 3] = std::uint8_t(p >> 16);
      out[x * 3 + 1] = std::uint8_t(p >> 8);
      out[x * 3 + 2] = std::uint8_t(p);
    }
    return true;
  }
  RecentColours recent;
  int found = 0;  // every index ORed: negative if any pixel was missing
  if (bit_depth == 8) {
    for (std::size_t x = 0; x < width; ++x) {
      const int i = recent.index_of(row[x], *palette);
      found |= i;
      out[x] = std::uint8_t(i);
    }
    return found >= 0;
  }
  for (std::size_t x = 0; x < width; x += 2) {
    const int high = recent.index_of(row[x], *palette);
    const int low = x + 1 < width ? recent.index_of(row[x + 1], *palette) : 0;
    found |= high | low;
    out[x / 2] = std::uint8_t(high << 4 | low);
  }
  return found >= 0;
}

// Deflate's levels: the default for palette indices; for RGB, three times the bytes of 8-bit
// indices and six of 4-bit ones, level 3, which on these pictures (long runs, rows repeated) is
// twice as fast and makes files half again as large.
constexpr int INDEXED_LEVEL = 4;
constexpr int RGB_LEVEL = 3;
// Deflated a segment at a time, each on a worker thread with the 32 KiB before it as its
// dictionary, as a single stream would see them: the segments, ended on byte boundaries, make one
// zlib stream, a little larger than one deflated whole.
constexpr std::size_t SEGMENT_BYTES = std::size_t(1) << 19;
constexpr std::size_t WINDOW_BYTES = std::size_t(1) << 15;
constexpr unsigned MOST_WORKERS = 4;

// One zlib stream, its data deflated in segments on worker threads; the deflated bytes come out
// in order, on the thread that writes, through `out`.
class SegmentedDeflate {
 public:
  using Out = std::function<bool(const std::uint8_t* data, std::size_t size)>;
  SegmentedDeflate(int level, Out out) : level_(level), out_(std::move(out)) {}
  SegmentedDeflate(const SegmentedDeflate&) = delete;
  SegmentedDeflate& operator=(const SegmentedDeflate&) = delete;
  ~SegmentedDeflate() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      waiting_.clear();
    }
    work_ready_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  // False when the output refused data or deflate failed.
  bool write(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const std::size_t n = std::min(size, SEGMENT_BYTES - filling_.size());
      filling_.insert(filling_.end(), data, data + n);
      data += n;
      size -= n;
      if (filling_.size() == SEGMENT_BYTES && !submit(false)) return false;
    }
    return true;
  }
  // Ends the stream: the last segment, then the checksum of all the data.
  bool finish() {
    if (!submit(true)) return false;
    while (!order_.empty()) {
      if (!emit_oldest()) return false;
    }
    const std::uint8_t trailer[4] = {std::uint8_t(adler_ >> 24), std::uint8_t(adler_ >> 16),
                                     std::uint8_t(adler_ >> 8), std::uint8_t(adler_)};
    return out_(trailer, sizeof trailer);
  }

 private:
  struct Segment {
    std::vector<std::uint8_t> dictionary, input, output;
    bool last = false;
    uLong adler = 0;                    // of the input
    bool done = false, failed = false;  // guarded by mutex_
  };

  // A raw deflate stream (no header: the segments share the one written first).
  class Stream {
   public:
    explicit Stream(int level) {
      ok_ = deflateInit2(&z_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() {
      if (ok_) deflateEnd(&z_);
    }
    bool deflate_segment(Segment& s) {
      if (!ok_ || deflateReset(&z_) != Z_OK) return false;
      if (!s.dictionary.empty() &&
          deflateSetDictionary(&z_, s.dictionary.data(), uInt(s.dictionary.size())) != Z_OK) {
        return false;
      }
      s.adler = adler32_z(adler32(0, nullptr, 0), s.input.data(), s.input.size());
      z_.next_in = s.input.data();
      z_.avail_in = uInt(s.input.size());
      // A sync flush ends the segment on a byte boundary with no last block, so the next one
      // follows it in the same stream.
      const int flush = s.last ? Z_FINISH : Z_SYNC_FLUSH;
      s.output.resize(s.input.size() / 8 + 4096);
      std::size_t made = 0;
      for (;;) {
        z_.next_out = s.output.data() + made;
        z_.avail_out = uInt(s.output.size() - made);
        const int rc = ::deflate(&z_, flush);
        made = s.output.size() - z_.avail_out;
        if (rc == Z_STREAM_END || (flush == Z_SYNC_FLUSH && rc == Z_OK && z_.avail_out != 0)) {
          break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) return false;
        s.output.resize(s.output.size() * 2);
      }
      s.output.resize(made);
      return z_.avail_in == 0;
    }

   private:
    z_stream z_{};
    bool ok_ = false;
  };

  bool submit(bool last) {
    auto segment = std::make_unique<Segment>();
    segment->last = last;
    segment->dictionary = std::move(window_);
    segment->input.swap(filling_);
    filling_.reserve(SEGMENT_BYTES);
    // The window the next segment starts with: the last 32 KiB of the data so far.
    const std::vector<std::uint8_t>& in = segment->input;
    if (in.size() >= WINDOW_BYTES) {
      window_.assign(in.end() - std::ptrdiff_t(WINDOW_BYTES), in.end());
    } else {
      window_ = segment->dictionary;
      window_.insert(window_.end(), in.begin(), in.end());
      if (window_.size() > WINDOW_BYTES) {
        window_.erase(window_.begin(), window_.end() - std::ptrdiff_t(WINDOW_BYTES));
      }
    }
    Segment* s = segment.get();
    // One segment alone, as a small picture makes, is deflated here: no thread is worth it.
    if (last && order_.empty()) {
      if (!inline_stream_) inline_stream_ = std::make_unique<Stream>(level_);
      if (!inline_stream_->deflate_segment(*s)) return false;
      s->done = true;
      order_.push_back(std::move(segment));
      return true;
    }
    start_workers();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      order_.push_back(std::move(segment));
      waiting_.push_back(s);
    }
    work_ready_.notify_one();
    // No more segments in hand than the workers can take and one more being filled.
    while (order_.size() > workers_.size() && !last) {
      if (!emit_oldest()) return false;
    }
    return true;
  }

  void start_workers() {
    if (!workers_.empty()) return;
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, MOST_WORKERS);
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
  }

  void work() {
    Stream stream(level_);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_ready_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      Segment* s = waiting_.front();
      waiting_.pop_front();
      lock.unlock();
      const bool ok = stream.deflate_segment(*s);
      lock.lock();
      s->failed = !ok;
      s->done = true;
      segment_done_.notify_all();
    }
  }

  // Waits for the oldest segment and writes it out, the stream's header before the first.
  bool emit_oldest() {
    Segment* s = order_.front().get();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      segment_done_.wait(lock, [&] { return s->done; });
      if (s->failed) return false;
    }
    if (!header_written_) {
      // Deflate with a 32 KiB window; the check bits make the pair a multiple of 31.
      const std::uint8_t header[2] = {0x78, 0x5E};
      if (!out_(header, sizeof header)) return false;
      header_written_ = true;
    }
    adler_ = adler32_combine(adler_, s->adler, z_off_t(s->input.size()));
    const bool written = s->output.empty() || out_(s->output.data(), s->output.size());
    order_.pop_front();
    return written;
  }

  int level_;
  Out out_;
  std::vector<std::uint8_t> filling_, window_;
  uLong adler_ = adler32(0, nullptr, 0);
  bool header_written_ = false;
  std::deque<std::unique_ptr<Segment>> order_;  // submitted, oldest first
  std::unique_ptr<Stream> inline_stream_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_ready_, segment_done_;
  std::deque<Segment*> waiting_;  // submitted, not yet taken by a worker
  bool stopping_ = false;
};

// Chunks: length, type, data, and the CRC of type and data.
bool write_chunk(const PngSink& sink, const char (&type)[5], const std::uint8_t* data,
                 std::size_t size) {
  const std::uint32_t length = std::uint32_t(size);
  const std::uint8_t head[8] = {std::uint8_t(length >> 24), std::uint8_t(length >> 16),
                                std::uint8_t(length >> 8),  std::uint8_t(length),
                                std::uint8_t(type[0]),      std::uint8_t(type[1]),
                                std::uint8_t(type[2]),      std::uint8_t(type[3])};
  uLong crc = crc32_z(crc32(0, nullptr, 0), head + 4, 4);
  if (size > 0) crc = crc32_z(crc, data, size);
  const std::uint8_t tail[4] = {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16),
                                std::uint8_t(crc >> 8), std::uint8_t(crc)};
  return sink(head, sizeof head) && (size == 0 || sink(data, size)) && sink(tail, sizeof tail);
}

void put_u32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v >> 24);
  p[1] = std::uint8_t(v >> 16);
  p[2] = std::uint8_t(v >> 8);
  p[3] = std::uint8_t(v);
}

// PNG's filter types: a row as it is, or less the row above it.
constexpr std::uint8_t FILTER_NONE = 0, FILTER_UP = 2;

}  // namespace

bool encode_png(RowSource& rows, const PngSink& sink, std::string& error) {
  if (rows.width() <= 0 || rows.height() <= 0) {
    error = "cannot encode an empty picture";
    return false;
  }
  const std::size_t width = std::size_t(rows.width());
  const std::optional<ColourIndex> index = palette_of(rows);
  const int bit_depth = index && index->colours().size() <= 16 ? 4 : 8;
  const std::size_t stride = !index ? width * 3 : bit_depth == 4 ? (width + 1) / 2 : width;

  bool write_failed = false;
  const PngSink out = [&](const std::uint8_t* data, std::size_t size) {
    write_failed = write_failed || !sink(data, size);
    return !write_failed;
  };
  auto fail = [&](const char* why) {
    error = write_failed ? std::string("cannot write") : std::string("cannot encode a PNG: ") + why;
    return false;
  };

  static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::uint8_t ihdr[13] = {};
  put_u32(ihdr, std::uint32_t(rows.width()));
  put_u32(ihdr + 4, std::uint32_t(rows.height()));
  ihdr[8] = std::uint8_t(bit_depth);
  ihdr[9] = index ? 3 : 2;  // colour type: palette, or RGB
  if (!out(SIGNATURE, sizeof SIGNATURE) || !write_chunk(out, "IHDR", ihdr, sizeof ihdr)) {
    return fail("");
  }
  if (index) {
    std::vector<std::uint8_t> plte;
    for (const std::uint32_t c : index->colours()) {
      plte.insert(plte.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
    }
    if (!write_chunk(out, "PLTE", plte.data(), plte.size())) return fail("");
  }

  // Each piece of the deflated stream as an IDAT chunk of its own.
  SegmentedDeflate deflate(index ? INDEXED_LEVEL : RGB_LEVEL,
                           [&](const std::uint8_t* data, std::size_t size) {
                             return write_chunk(out, "IDAT", data, size);
                           });
  // Scanlines: a filter type, then the samples. A row the same as the one above (the rows of a
  // glyph, scaled rows repeated) is sent as Up: all zeros, which deflate takes at its fastest.
  std::vector<std::uint8_t> line(stride + 1, 0), above(stride + 1, 0), zeros(stride + 1, 0);
  line[0] = above[0] = FILTER_NONE;
  zeros[0] = FILTER_UP;
  for (int y = 0; y < rows.height(); ++y) {
    if (!pack_row(rows.row(y), width, index ? &*index : nullptr, bit_depth, line.data() + 1)) {
      return fail("a pixel outside the colours its source named");
    }
    const bool repeated = y > 0 && std::equal(line.begin() + 1, line.end(), above.begin() + 1);
    if (!deflate.write(repeated ? zeros.data() : line.data(), line.size())) return fail("deflate");
    line.swap(above);
  }
  if (!deflate.finish() || !write_chunk(out, "IEND", nullptr, 0)) return fail("deflate");
  return true;
}

std::optional<std::vector<std::uint8_t>> encode_png(const Picture& picture, std::string& error) {
  std::vector<std::uint8_t> bytes;
  PictureRows rows(picture);
  const PngSink to_memory = [&](const std::uint8_t* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
    return true;
  };
  if (!encode_png(rows, to_memory, error)) return std::nullopt;
  return bytes;
}

bool write_png(const std::string& path, const Picture& picture, std::string& error) {
  if (picture.width <= 0 || picture.height <= 0) {
    error = "cannot write an empty picture to " + path;
    return false;
  }
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  int write_error = 0;
  const PngSink to_file = [&](const std::uint8_t* data, std::size_t size) {
    errno = 0;
    if (std::fwrite(data, 1, size, file.get()) == size) return true;
    write_error = errno ? errno : EIO;
    return false;
  };
  PictureRows rows(picture);
  if (!encode_png(rows, to_file, error)) {
    error = write_error ? "cannot write " + path + ": " + std::strerror(write_error)
                        : "cannot encode " + path + ": " + error;
    return false;
  }
  if (std::fclose(file.release()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace render
