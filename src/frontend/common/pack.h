// A pack (an art pack's .zip, .lha, .7z or .rar) held in memory and read as a folder: what it
// holds, and the contents of the members a list shows, each read when it is wanted. Nothing is
// ever extracted: a member's name is only shown and split into the pack's own folders, never
// made a path on disk. What a pack may hold is bounded, so a pack made to exhaust memory or time
// (a zip bomb) is refused with a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace frontend {

// The largest pack read: packs of the archives' sites run to tens of megabytes.
inline constexpr std::size_t MAX_PACK_BYTES = std::size_t{256} << 20;
// What its members may add up to, by what its index says.
inline constexpr std::uint64_t MAX_PACK_CONTENT = std::uint64_t{1} << 30;
// Art compresses a few times over, blank screens some ten; a pack whose members add up to far
// more than that, beyond a few megabytes, is built to fill memory.
inline constexpr std::uint64_t MAX_PACK_RATIO = 100;
inline constexpr std::uint64_t RATIO_FROM_BYTES = std::uint64_t{8} << 20;

// The pack cannot be read, or holds more than it may: the line that says so.
class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PackMember {
  std::string path;  // as stored, '/' between its folders; names that are not UTF-8 are DOS's
  std::uint64_t size = 0;
  bool size_known = false;
  bool folder = false;  // a folder's own entry
  std::string problem;  // why it can never be read: "encrypted", "a link, not a file", ...
};

// What reading a member gave: its bytes, or why there are none.
struct MemberContent {
  std::vector<std::uint8_t> bytes;
  std::string problem;
};

class Pack {
 public:
  // Reads the pack's index. Throws PackError: unreadable, more than quillmoor's most entries,
  // more content than MAX_PACK_CONTENT or compressed more than MAX_PACK_RATIO to 1.
  Pack(std::string name, std::vector<std::uint8_t> bytes);

  const std::string& name() const { return name_; }
  const std::string& format() const { return format_; }  // "ZIP", "LHA", "7-Zip", "RAR"
  const std::vector<PackMember>& members() const { return members_; }
  std::size_t bytes() const { return bytes_.size(); }

  // Members `wanted` (indices in any order), in one pass over the pack: each its bytes, at most
  // `limit` of them ("too large" beyond), never more than its index says it holds.
  std::vector<MemberContent> read(std::span<const std::size_t> wanted, std::size_t limit) const;

 private:
  std::string name_;
  std::vector<std::uint8_t> bytes_;
  std::string format_;
  std::vector<PackMember> members_;
};

}  // namespace frontend
