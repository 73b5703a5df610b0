// The reader beneath Pack: libarchive in the native build, the page's zip reader in the web
// build. Both only ever read from the pack's bytes in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/pack.h"

namespace frontend::pack_reader {

// Every member the pack's index names, in its order, and the pack's format. Stops with
// PackError past `max_members`, or when the pack cannot be read.
std::vector<PackMember> index(std::span<const std::uint8_t> pack, std::size_t max_members,
                              std::string& format);

// The members at `wanted` (ascending indices into index()'s list), one after another: `take`
// gets each index and its content, of which no more than caps[i] bytes are unpacked.
void contents(std::span<const std::uint8_t> pack, std::span<const std::size_t> wanted,
              std::span<const std::size_t> caps,
              const std::function<void(std::size_t, MemberContent&&)>& take);

}  // namespace frontend::pack_reader
