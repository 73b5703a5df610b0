// The art tests' fixtures, all from fixtures/: the committed files make_fixtures.py wrote, and
// those of every format make_format_fixtures.py writes at build time, with what reading each must
// give (see that script for the fields of its manifest).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "art/open_file.h"

namespace art::fixtures {

namespace fs = std::filesystem;

struct Fixture {
  std::string name;
  std::multimap<std::string, std::string> fields;

  bool has(const std::string& key) const { return fields.count(key) > 0; }
  std::string get(const std::string& key) const {
    const auto it = fields.find(key);
    return it == fields.end() ? "" : it->second;
  }
  std::vector<std::string> all(const std::string& key) const {
    std::vector<std::string> out;
    for (auto [it, end] = fields.equal_range(key); it != end; ++it) out.push_back(it->second);
    return out;
  }
  bool good() const { return !has("error"); }
};

// The committed fixtures.
inline const fs::path& committed() {
  static const fs::path d = QUILLMOOR_FIXTURES;
  return d;
}

// What ANSI editors save: the byte forms the pack's strict converter takes.
inline constexpr const char* EDITOR_FORMS[] = {"absolute-positioning.ans",  "ice-colours.ans",
                                               "no-sauce-crlf.ans",         "no-sauce-lf.ans",
                                               "save-restore-comments.ans", "wrap.ans"};

// What real files hold, read leniently as the viewer reads a user's files.
inline constexpr const char* LENIENT_ART[] = {"ice.ans", "messy.ans", "pablodraw.ans",
                                              "sauced.ans"};

// The fixtures of every format, written at build time.
inline const fs::path& dir() {
  static const fs::path d = QUILLMOOR_FORMAT_FIXTURES;
  return d;
}

inline std::vector<Fixture> all_fixtures() {
  std::vector<Fixture> out;
  std::ifstream in(dir() / "manifest.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    Fixture f;
    std::getline(fields, f.name, '\t');
    for (std::string field; std::getline(fields, field, '\t');) {
      const std::size_t eq = field.find('=');
      f.fields.emplace(field.substr(0, eq), field.substr(eq + 1));
    }
    out.push_back(std::move(f));
  }
  return out;
}

inline std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The options the fixture's "open" field names.
inline OpenOptions options_of(const Fixture& f) {
  OpenOptions o;
  std::istringstream words(f.get("open"));
  for (std::string word; std::getline(words, word, ',');) {
    if (word == "wide") o.wide = true;
    if (word.rfind("columns=", 0) == 0) o.columns = std::stoi(word.substr(8));
  }
  return o;
}

inline OpenedFile open_fixture(const Fixture& f) {
  return open_file((dir() / f.name).string(), options_of(f));
}

}  // namespace art::fixtures
