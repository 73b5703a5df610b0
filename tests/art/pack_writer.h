// Packs written for a test with libarchive's own writer, in any format it writes.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pack_writer {

using Members = std::vector<std::pair<std::string, std::string>>;  // path in the pack, bytes

// `set_format`: archive_write_set_format_zip, archive_write_set_format_7zip, ...
inline void write_pack(const std::string& path, int (*set_format)(archive*),
                       const Members& members) {
  archive* w = archive_write_new();
  set_format(w);
  ASSERT_EQ(archive_write_open_filename(w, path.c_str()), ARCHIVE_OK) << archive_error_string(w);
  for (const auto& [name, data] : members) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, la_int64_t(data.size()));
    EXPECT_EQ(archive_write_header(w, e), ARCHIVE_OK) << archive_error_string(w);
    EXPECT_EQ(archive_write_data(w, data.data(), data.size()), la_ssize_t(data.size()));
    archive_entry_free(e);
  }
  EXPECT_EQ(archive_write_close(w), ARCHIVE_OK);
  archive_write_free(w);
}

}  // namespace pack_writer
