// The files a user gives a front end (named on its command line, dropped onto the page), opened
// and converted for the program: their cells, labels and SAUCE text kept here, and handed to the
// program's file table before it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/open_file.h"

namespace frontend {

// One thing to open: a file on the file system, or one whose content is already in memory
// (dropped onto a web page). Every front end opens what it is given as a list of these.
struct FileSource {
  FileSource(std::string path) : name(std::move(path)) {}  // NOLINT: a path is a source
  FileSource(const char* path) : name(path) {}             // NOLINT
  FileSource(std::string name_, std::vector<std::uint8_t> content)
      : name(std::move(name_)), bytes(std::move(content)) {}
  std::string name;
  std::optional<std::vector<std::uint8_t>> bytes;  // none: read `name` from the file system
};

// More files than the list holds: a message about the command line, not about a file, so it is
// printed with the program's name in front.
class TooManyFiles : public art::OpenError {
 public:
  using art::OpenError::OpenError;
};

// How the files are read, as the command line asks.
struct FileOptions {
  // The width (1 to art::MAX_COLUMNS) to read a file at that gives none of its own; 0: what the
  // file says, 80 columns where it says nothing (a .bin without SAUCE: 160).
  int columns = 0;
};

class OpenedFiles {
 public:
  // Opens every source, in order, by the same rules, each at its own width
  // (art::OpenOptions::wide). Throws art::OpenError for the first one that cannot be shown, with
  // its one-line message (TooManyFiles for too many); then nothing has been drawn.
  explicit OpenedFiles(const std::vector<FileSource>& sources, const FileOptions& options = {});
  ~OpenedFiles();
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  // Fills the program's file table; the files must stay until the program has ended.
  void install() const;
  // Empties the program's file table: the program runs its menu.
  static void uninstall();

  std::size_t size() const { return files_.size(); }

 private:
  struct File;
  // Where a source is read: every picture the list shows comes through here.
  static art::OpenedFile read(const FileSource& source, const FileOptions& options);
  void add(const art::OpenedFile& opened);
  std::vector<std::unique_ptr<File>> files_;
};

// The front ends' way to open what they are given (nothing: no files, and the program shows its
// menu): nullptr when a source cannot be shown (or memory runs out), and `refusal` the one
// printable line that says why (for too many files, after "`program`: " when a program is named).
std::unique_ptr<OpenedFiles> open_files(const std::vector<FileSource>& sources,
                                        std::string_view program, std::string& refusal,
                                        const FileOptions& options = {});

// A file name as a label of code page 437 characters: what the VGA font has of its UTF-8, a
// question mark for the rest, cut to the label's room.
std::string file_label(const std::string& path);

}  // namespace frontend
