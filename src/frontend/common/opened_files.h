// The files a user names on the command line, opened and converted for the program: their cells,
// labels and SAUCE text kept here, and handed to the program's file table before it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "art/open_file.h"

namespace frontend {

// A file's name and content, handed over without a file system (dropped onto a web page).
struct FileInMemory {
  std::string name;
  std::vector<std::uint8_t> bytes;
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
  // Opens every file, in order, each at its own width (art::OpenOptions::wide). Throws
  // art::OpenError for the first one that cannot be shown, with its one-line message
  // (TooManyFiles for too many); then nothing has been drawn.
  explicit OpenedFiles(const std::vector<std::string>& paths, const FileOptions& options = {});
  // The same for files already in memory, read by the same rules.
  explicit OpenedFiles(const std::vector<FileInMemory>& files, const FileOptions& options = {});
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
  static void check_count(std::size_t count);
  static art::OpenOptions reading(const FileOptions& options);
  void add(const art::OpenedFile& opened);
  std::vector<std::unique_ptr<File>> files_;
};

// The files of a command line: every argument that is not an option (after "--", every one),
// skipping the values of the options in `with_value`.
std::vector<std::string> file_arguments(int argc, char** argv,
                                        const std::vector<std::string>& with_value = {});

// Opens the files and installs them for the program. On a file that cannot be shown, prints its
// one-line message to standard error (too many files: after "`program`: ") and returns nullptr;
// the caller exits with status 2.
std::unique_ptr<OpenedFiles> open_for_program(const std::vector<std::string>& paths,
                                              const char* program, const FileOptions& options = {});

// A file name as a label of code page 437 characters: what the VGA font has of its UTF-8, a
// question mark for the rest, cut to the label's room.
std::string file_label(const std::string& path);

}  // namespace frontend
