#include "common/virtual_run.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <queue>
#include <set>

#include "common/opened_files.h"
#include "content/content.h"

#include "pc/keyboard.h"
#include "shell/main.h"

namespace frontend {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  while (!(s = trim(s)).empty()) {
    const std::size_t end = std::min(s.find_first_of(" \t"), s.size());
    out.push_back(s.substr(0, end));
    s.remove_prefix(end);
  }
  return out;
}

class Pictures : public pc::FrameSink {
 public:
  Pictures(const SessionOptions& options, SessionResult& result)
      : wanted_(options.picture_frames.begin(), options.picture_frames.end()),
        every_(options.every_frame),
        result_(result) {}

  std::uint64_t next_wanted(std::uint64_t frame) const override {
    if (every_) return frame;
    auto it = wanted_.lower_bound(frame);
    return it == wanted_.end() ? ~std::uint64_t(0) : *it;
  }

  void frame(const pc::Snapshot& snapshot) override {
    if (wanted_.count(snapshot.frame)) result_.pictures[snapshot.frame] = snapshot;
    if (every_) every_(snapshot);
  }

 private:
  std::set<std::uint64_t> wanted_;
  const std::function<void(const pc::Snapshot&)>& every_;
  SessionResult& result_;
};

}  // namespace

FileTrace::FileTrace(std::FILE* out) : out_(out) {
  std::setvbuf(out_, nullptr, _IOFBF, 1 << 20);
}

void FileTrace::event(std::uint64_t frame, std::string_view name, std::string_view values) {
  std::fprintf(out_, "%llu %.*s %.*s\n", static_cast<unsigned long long>(frame), int(name.size()),
               name.data(), int(values.size()), values.data());
}

void TraceRecorder::event(std::uint64_t frame, std::string_view name, std::string_view values) {
  events_.push_back({frame, std::string(name), std::string(values)});
  std::string line = std::to_string(frame);
  line += ' ';
  line += name;
  if (!values.empty()) {
    line += ' ';
    line += values;
  }
  lines_.push_back(std::move(line));
}

int TraceRecorder::find(std::string_view event_and_values, int from) const {
  for (int i = std::max(from, 0); i < int(lines_.size()); ++i) {
    const std::string_view line = lines_[std::size_t(i)];
    const std::size_t space = line.find(' ');
    if (space != std::string_view::npos && line.substr(space + 1) == event_and_values) return i;
  }
  return -1;
}

bool parse_key_script(std::string_view script, std::vector<KeyEvent>& events,
                      std::string& bad_word) {
  std::uint64_t frame = 0;
  auto add = [&](pc::Set1Key key, bool down, std::uint64_t at) {
    const pc::KeyBytes k = pc::key_bytes(key, down);
    for (int i = 0; i < k.count; ++i) events.push_back({pc::mid_frame(at), k.bytes[i]});
  };
  auto fail = [&](std::string_view word) {
    bad_word = std::string(word.empty() ? std::string_view(",") : word);
    return false;
  };
  if (trim(script).empty()) return true;
  while (true) {
    const std::size_t comma = script.find(',');
    const std::string_view step = script.substr(0, comma);
    const auto w = words(step);
    if (w.size() != 2) return fail(w.size() > 2 ? w[2] : w.empty() ? trim(step) : w[0]);
    const std::string_view verb = w[0], arg = w[1];
    if (verb == "press" || verb == "release" || verb == "tap") {
      const auto key = pc::key_by_name(arg);
      if (!key) return fail(arg);
      if (verb == "tap") {
        if (frame == pc::LAST_FRAME) return fail(verb);
        add(*key, true, frame);
        add(*key, false, ++frame);
      } else {
        add(*key, verb == "press", frame);
      }
    } else if (verb == "wait") {
      std::uint64_t n = 0;
      const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
      if (ec != std::errc() || end != arg.data() + arg.size()) return fail(arg);
      // Past the last frame the clock counts, times would wrap round to the start.
      if (n > pc::LAST_FRAME - frame) return fail(arg);
      frame += n;
    } else if (verb == "byte") {
      unsigned value = 0;
      if (arg.size() < 3 || arg.size() > 4 || arg[0] != '0' || (arg[1] != 'x' && arg[1] != 'X'))
        return fail(arg);
      const auto [end, ec] = std::from_chars(arg.data() + 2, arg.data() + arg.size(), value, 16);
      if (ec != std::errc() || end != arg.data() + arg.size()) return fail(arg);
      events.push_back({pc::mid_frame(frame), std::uint8_t(value)});
    } else {
      return fail(verb);
    }
    if (comma == std::string_view::npos) return true;
    script.remove_prefix(comma + 1);
  }
}

std::vector<const char*> menu_keys_to(int entry) {
  const char* names[] = {"left", "right", "up", "down"};
  int from[quillmoor::PAGE_COUNT], key[quillmoor::PAGE_COUNT];
  for (int i = 0; i < quillmoor::PAGE_COUNT; ++i) from[i] = -1;
  std::queue<int> todo;
  todo.push(0);
  from[0] = 0;
  while (!todo.empty()) {
    const int at = todo.front();
    todo.pop();
    const quillmoor::PageEntry& e = quillmoor::page_table[at];
    const int next[] = {e.left, e.right, e.up, e.down};
    for (int k = 0; k < 4; ++k) {
      if (from[next[k]] != -1) continue;
      from[next[k]] = at;
      key[next[k]] = k;
      todo.push(next[k]);
    }
  }
  std::vector<const char*> keys;
  for (int at = entry; at != 0; at = from[at]) keys.insert(keys.begin(), names[key[at]]);
  return keys;
}

SessionResult run_session(const SessionOptions& options) {
  SessionResult result;
  pc::Machine machine(pc::Clock::virtual_time, options.power_on);
  machine.set_stdout(options.program_stdout);
  machine.attach_trace(options.trace);
  machine.set_frame_limit(options.max_frames);
  for (const KeyEvent& e : options.keys) machine.schedule_key_byte(e.when, e.byte);
  Pictures pictures(options, result);
  machine.attach_frames(&pictures);

  std::vector<std::string> args{"quillmoor"};
  args.insert(args.end(), options.program_args.begin(), options.program_args.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  char* envp[] = {nullptr};
  if (options.files) {
    options.files->install();
  } else {
    frontend::OpenedFiles::uninstall();
  }
  try {
    result.status = machine.run(quillmoor::program_start, int(args.size()), argv.data(), envp);
  } catch (const pc::Stopped&) {
    result.stopped = true;
  }
  frontend::OpenedFiles::uninstall();
  result.end_frame = machine.frame();
  result.final_picture = machine.snapshot();
  return result;
}

const pc::Snapshot& picture_of(const SessionResult& result, std::uint64_t frame) {
  auto it = result.pictures.find(frame);
  return it != result.pictures.end() ? it->second : result.final_picture;
}

}  // namespace frontend
