// The file list on the virtual clock, for its tests: a run of the program on opened files with a
// key script, and the screens read back as text, attributes and the bar's row.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/opened_files.h"
#include "common/virtual_run.h"

namespace list_session {

namespace fs = std::filesystem;

// A temporary folder for the files a test opens.
class Folder {
 public:
  explicit Folder(const std::string& tag = "files")
      : path_(fs::temp_directory_path() / ("quillmoor-" + tag + "-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  std::string write(const std::string& name, const std::string& bytes) const {
    const fs::path p = path_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Outcome {
  frontend::TraceRecorder trace;
  frontend::SessionResult result;
  std::string output;
  const pc::Snapshot& at(std::uint64_t frame) const { return frontend::picture_of(result, frame); }
};

inline Outcome run(const frontend::OpenedFiles& files, const std::string& keys,
                   std::vector<std::uint64_t> frames = {}, std::uint64_t max_frames = 30000) {
  Outcome r;
  frontend::SessionOptions options;
  std::string bad;
  EXPECT_TRUE(frontend::parse_key_script(keys, options.keys, bad)) << bad;
  std::FILE* out = std::tmpfile();
  options.program_stdout = out;
  options.trace = &r.trace;
  options.files = &files;
  options.max_frames = max_frames;
  options.picture_frames = frames;
  r.result = frontend::run_session(options);
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;) r.output += char(c);
  std::fclose(out);
  return r;
}

inline std::string text_at(const pc::Snapshot& s, int col, int row, int count) {
  std::string t;
  for (int c = col; c < col + count; ++c) t += char(s.cells[std::size_t(row * 80 + c) * 2]);
  return t;
}

// A row's characters from `col` on, the empty cells and blanks at its end left out.
inline std::string row_text(const pc::Snapshot& s, int row, int col = 0) {
  std::string t = text_at(s, col, row, 80 - col);
  for (char& c : t) c = c == 0 ? ' ' : c;
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

inline std::uint8_t attr_at(const pc::Snapshot& s, int col, int row) {
  return s.cells[std::size_t(row * 80 + col) * 2 + 1];
}

// The file under the bar: the label row whose cells carry the bar's attribute.
inline int bar_row(const pc::Snapshot& s) {
  for (int r = 1; r <= 13; ++r)
    if (attr_at(s, 12, r) == 0x20) return r;
  return -1;
}

// The labels on the list's rows 1-13, as they read.
inline std::vector<std::string> labels(const pc::Snapshot& s) {
  std::vector<std::string> out;
  for (int r = 1; r <= 13; ++r) {
    const std::string l = row_text(s, r, 13);
    if (!l.empty()) out.push_back(l);
  }
  return out;
}

// The panel's rows 15-24, as they read from the field names on.
inline std::vector<std::string> panel(const pc::Snapshot& s) {
  std::vector<std::string> out;
  for (int r = 15; r <= 24; ++r) out.push_back(row_text(s, r, 3));
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

inline int count(const frontend::TraceRecorder& t, const std::string& event) {
  int n = 0;
  for (const std::string& l : t.lines()) n += l.find(" " + event) != std::string::npos;
  return n;
}

inline void expect_signed_off(const Outcome& r) {
  ASSERT_FALSE(r.result.stopped);
  EXPECT_EQ(r.result.status, 0);
  EXPECT_EQ(r.output, "quillmoor 1997\n\n");
  const auto& lines = r.trace.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(lines[lines.size() - 3].find("mode 3"), std::string::npos);
  EXPECT_NE(lines[lines.size() - 2].find("vector 9 previous"), std::string::npos);
  EXPECT_NE(lines.back().find("exit 0"), std::string::npos);
}

}  // namespace list_session
