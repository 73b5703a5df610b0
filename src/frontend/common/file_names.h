// Names of files, folders and pack members as a list orders and shows them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace frontend {

// Natural order: a run of digits counts by its value (file2 before file10), letters whatever
// their case (Zebra after apple); names equal so are ordered by their bytes.
bool natural_less(std::string_view a, std::string_view b);

// A name as code page 437 text that cannot act on a terminal or break a line: control bytes,
// malformed UTF-8 and the characters that reorder text escaped as art::printable does (\xNN,
// \uXXXX), the rest what the VGA font draws of it, '?' where the font lacks it. With `dos`,
// a name that is not UTF-8 is taken as code page 437 bytes, as the packs of DOS stored them.
std::string shown_name(std::string_view name, bool dos = false);

// `text` cut to `room` characters, ending in "..." when it is longer (code page 437 has no
// ellipsis).
std::string cut_to(std::string text, std::size_t room);

// Whether a name is a pack's by its extension (.zip, .lha, .lzh, .7z, .rar), in any case.
bool pack_name(std::string_view name);

// Whether a name is a description's: FILE_ID.DIZ, or a .nfo, in any case. FILE_ID.DIZ ranks
// before a .nfo.
int description_rank(std::string_view name);

}  // namespace frontend
