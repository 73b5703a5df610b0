#include <algorithm>
#include <cctype>
#include <optional>

#include "capture/video.h"
#include "capture/video_encoder.h"
#include "common/output_file.h"

namespace capture {

std::optional<VideoKind> video_kind(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // In any case, as the extensions of the files opened are read.
  auto ends_with = [&](std::string_view extension) {
    if (name.size() <= extension.size()) return false;
    const std::string_view end = name.substr(name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
  };
  for (const VideoKindInfo& k : VIDEO_KINDS) {
    if (ends_with(k.extension)) return k.kind;
  }
  return std::nullopt;
}

struct VideoWriter::State {
  std::string path;
  // Where the video goes until it is finished whole (common/output_file.h).
  std::optional<frontend::OutputFile> output;
  std::unique_ptr<VideoEncoder> encoder;
};

VideoWriter::VideoWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoWriter::~VideoWriter() = default;

std::unique_ptr<VideoWriter> VideoWriter::open(const std::string& path, const VideoFormat& format,
                                               int lanes, std::string& error) {
  auto state = std::make_unique<State>();
  state->path = path;
  const OpenVideoEncoder entry = video_encoder_entry(error);
  if (!entry) {
    error = "cannot write " + path + ": " + error;
    return nullptr;
  }
  frontend::OutputError output_error;
  state->output = frontend::OutputFile::open(path, output_error);
  if (!state->output) {
    error = "cannot write " + path + ": " + output_error.reason();
    return nullptr;
  }
  state->encoder.reset(entry(state->output->data_path(), path, format, lanes, error));
  if (!state->encoder) return nullptr;
  return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(state)));
}

PreparedFrame VideoWriter::prepare(const render::Picture& picture, int lane,
                                   std::string& error) const {
  return state_->encoder->prepare(picture, lane, error);
}

bool VideoWriter::add(PreparedFrame frame, std::string& error) {
  return state_->encoder->add(std::move(frame), error);
}

bool VideoWriter::add(const render::Picture& picture, std::string& error) {
  PreparedFrame frame = prepare(picture, 0, error);
  return frame && add(std::move(frame), error);
}

bool VideoWriter::repeat(std::string& error) {
  return state_->encoder->repeat(error);
}

bool VideoWriter::finish(std::string& error) {
  State& s = *state_;
  if (!s.encoder->finish(error)) return false;
  frontend::OutputError output_error;
  if (!s.output->commit(output_error)) {
    error = "cannot write " + s.path + ": " + output_error.reason();
    return false;
  }
  return true;
}

std::int64_t VideoWriter::frames() const {
  return state_->encoder->frames();
}

}  // namespace capture
