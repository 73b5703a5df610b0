/*
 * Writes a run's results to their files and reports failures on standard error. Dumps and PNGs are
 * made from the session's stored snapshots after the run, one failure not stopping the rest. The
 * trace goes through a buffered stream while the run lasts, and takes its final place only when
 * finish has flushed, closed and committed it, in that order.
 */
#include "capture/outputs.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "art/printable.h"
#include "common/options.h"
#include "render/console_font.h"
#include "render/png.h"
#include "render/rasterizer.h"
#include "render/scale.h"

namespace capture {
namespace {

// The picture of a frame as the PNG holds it.
render::Picture png_picture(const pc::Snapshot& frame, int scale) {
  // Built on the first PNG and reused for the later ones.
  static const render::Rasterizer rasterizer(render::console_font());
  render::Picture picture = rasterizer.draw(frame);
  // Every other scale, including the 0 of an option not given, keeps the size as drawn.
  if (scale == 2) return render::sharp_scale(picture, 1440, 1080);
  return picture;
}

bool write_frame_output(const FrameOutput& o, int scale, const pc::Snapshot& frame) {
  frontend::OutputError error;
  if (o.kind == FrameOutput::Kind::screen) {
    if (frontend::write_output(o.path, frame.cells.data(), pc::SNAPSHOT_BYTES, error)) return true;
    report_write_error(o.path, error.reason());
    return false;
  }
  std::string why;
  const auto png = render::encode_png(png_picture(frame, scale), why);
  if (!png) {
    report_write_error(o.path, art::printable(why));
    return false;
  }
  if (frontend::write_output(o.path, png->data(), png->size(), error)) return true;
  report_write_error(o.path, error.reason());
  return false;
}

}  // namespace

void report_write_error(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "quillmoor-capture: cannot write %s: %s\n",
               frontend::OptionTable::quoted(path).c_str(), reason.c_str());
}

std::unique_ptr<TraceOutput> TraceOutput::open(const std::string& path,
                                               frontend::OutputError& error) {
  std::optional<frontend::OutputFile> file = frontend::OutputFile::open(path, error);
  if (!file) return nullptr;
  // The stream gets a descriptor of its own, so closing it leaves the one in file usable for the
  // commit.
  const int fd = ::dup(file->fd());
  std::FILE* stream = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (!stream) {
    // errno is read before close, which could change it.
    error = {"cannot write", errno};
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TraceOutput>(new TraceOutput(std::move(*file), stream));
}

TraceOutput::TraceOutput(frontend::OutputFile file, std::FILE* stream)
    : file_(std::move(file)), stream_(stream), trace_(stream) {}

TraceOutput::~TraceOutput() {
  if (stream_) std::fclose(stream_);
}

bool TraceOutput::finish(frontend::OutputError& error) {
  // ferror also catches a write that failed earlier in the run, which a last successful flush
  // would not show.
  const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
  const int flush_error = errno;
  // Clearing stream_ keeps the destructor from closing it again; finish can therefore be called
  // only once, after the last trace line.
  const bool closed = std::fclose(std::exchange(stream_, nullptr)) == 0;
  if (!flushed || !closed) {
    error = {"cannot write", flushed ? errno : flush_error};
    return false;
  }
  return file_.commit(error);
}

int write_frame_outputs(const std::vector<FrameOutput>& outputs, int scale,
                        const frontend::SessionResult& result) {
  int failed = 0;
  for (const FrameOutput& o : outputs) {
    // A frame the stopped run missed is not counted as a failed write.
    if (result.stopped && !result.pictures.count(o.frame)) {
      std::fprintf(stderr, "quillmoor-capture: frame %llu was not reached; %s not written\n",
                   static_cast<unsigned long long>(o.frame),
                   frontend::OptionTable::quoted(o.path).c_str());
      continue;
    }
    if (!write_frame_output(o, scale, frontend::picture_of(result, o.frame))) ++failed;
  }
  return failed;
}

}  // namespace capture
