// The files a user gives a front end (named on its command line, dropped onto the page), and the
// folders and packs among them, as the program's file list: every list is built here, on the
// program's thread, when the list goes into it, and what each entry shows is read when the list
// is about to show it (file_list_hooks), so a folder of thousands of files opens at once. No
// single file can take the others away: one that cannot be shown is listed with the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/open_file.h"

namespace frontend {

// One thing to open: a file, folder or pack on the file system, or a file whose content is
// already in memory (dropped onto a web page). Every front end opens what it is given as a list
// of these.
struct FileSource {
  FileSource(std::string path) : name(std::move(path)) {}  // NOLINT: a path is a source
  FileSource(const char* path) : name(path) {}             // NOLINT
  FileSource(std::string name_, std::vector<std::uint8_t> content)
      : name(std::move(name_)), bytes(std::move(content)) {}
  // A file the page could not read: listed, with the reason.
  static FileSource unreadable(std::string name, std::string why) {
    FileSource s(std::move(name), std::vector<std::uint8_t>{});
    s.problem = std::move(why);
    return s;
  }
  std::string name;
  std::optional<std::vector<std::uint8_t>> bytes;  // none: read `name` from the file system
  std::string problem;                             // not empty: it could not be read
};

// More files than a list holds: a message about the command line, not about a file, so it is
// printed with the program's name in front.
class TooManyFiles : public art::OpenError {
 public:
  using art::OpenError::OpenError;
};

// Nothing given can be shown: each line says why one source cannot ("PATH:LINE: what is wrong").
class NothingToShow : public art::OpenError {
 public:
  explicit NothingToShow(std::vector<std::string> lines)
      : art::OpenError(lines.empty() ? std::string("nothing to show") : lines.front()),
        lines_(std::move(lines)) {}
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// How the files are read, as the command line asks.
struct FileOptions {
  // The width (1 to art::MAX_COLUMNS) to read a file at that gives none of its own; 0: what the
  // file says, 80 columns where it says nothing (a .bin without SAUCE: 160).
  int columns = 0;
};

class OpenedFiles {
 public:
  // The first list: the folder or pack given alone, else every source given, in natural order.
  // Throws TooManyFiles past quillmoor::MAX_FILES sources, NothingToShow when not one of them
  // can be shown (no file opens, the folder or pack given is empty or cannot be read); then
  // nothing has been drawn. Every picture keeps its own width (art::OpenOptions::wide).
  explicit OpenedFiles(std::vector<FileSource> sources, const FileOptions& options = {});
  ~OpenedFiles();
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  // Fills the program's file table with the first list and hands it the hooks that fill the
  // rest; the files must stay until the program has ended. The program's thread alone uses them
  // from then on.
  void install() const;
  // Empties the program's file table: the program runs its menu.
  static void uninstall();

  // Entries of the first list.
  std::size_t size() const;

  class Lists;

 private:
  std::unique_ptr<Lists> lists_;
};

// The front ends' way to open what they are given (nothing: no files, and the program shows its
// menu): nullptr when nothing can be shown (or memory runs out), and `refusal` the printable
// lines that say why, one a source (for too many files, after "`program`: " when a program is
// named).
std::unique_ptr<OpenedFiles> open_files(std::vector<FileSource> sources, std::string_view program,
                                        std::string& refusal, const FileOptions& options = {});

// A file name as a label of code page 437 characters: its last part, control bytes escaped,
// what the VGA font has of its UTF-8 and a question mark for the rest, cut to the label's room.
std::string file_label(const std::string& path);

}  // namespace frontend
