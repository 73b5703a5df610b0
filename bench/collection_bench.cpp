// A collection to its first frame: a folder of 10,000 pictures, and a zip of 1,000, each given as
// a user gives it (quillmoor DIR, quillmoor PACK.zip), from the start of opening to the list's
// first frame drawn, on the virtual clock (whose frames cost no waiting). The list reads what it
// shows as it shows it, so the time is the folder's listing and its order, and a screenful of
// files looked at. Memory: the heap the opened collection holds (glibc's count of bytes in use),
// and the process's peak resident size.
//
// Target: 100 ms to the first frame for the folder, reported as time per
// iteration; the zip is measured beside it.
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/opened_files.h"
#include "common/virtual_run.h"
#include "render/console_font.h"
#include "render/rasterizer.h"

namespace {

namespace fs = std::filesystem;

const fs::path WORK = fs::temp_directory_path() / ("quillmoor-bench-" + std::to_string(::getpid()));

// A small ANSI picture with a SAUCE record, as a pack's pieces are.
std::string piece(int n) {
  std::string art = "\x1b[1;36m piece " + std::to_string(n) + " \x1b[0;34m";
  for (int r = 0; r < 20; ++r) art += std::string(78, char(0xB0 + r % 3)) + "\r\n";
  std::string sauce =
      "SAUCE00" + std::string("piece ").append(std::to_string(n)).append(35, ' ').substr(0, 35);
  sauce += std::string(20, ' ') + std::string(20, ' ') + "19970621";
  sauce +=
      std::string(4, '\0') + "\x01\x01" + std::string("\x50\0\x14\0", 4) + std::string(4, '\0');
  sauce += std::string(2, '\0') + std::string(22, '\0');
  return art + "\x1a" + sauce;
}

const fs::path& folder_of_10000() {
  static const fs::path folder = [] {
    const fs::path f = WORK / "folder";
    fs::create_directories(f);
    for (int i = 0; i < 10000; ++i) {
      std::ofstream(f / ("piece" + std::to_string(i) + ".ans"), std::ios::binary) << piece(i);
    }
    return f;
  }();
  return folder;
}

const fs::path& zip_of_1000() {
  static const fs::path zip = [] {
    fs::create_directories(WORK);
    const fs::path z = WORK / "pack.zip";
    archive* w = archive_write_new();
    archive_write_set_format_zip(w);
    archive_write_open_filename(w, z.c_str());
    for (int i = 0; i < 1000; ++i) {
      const std::string data = piece(i);
      const std::string name =
          "artist" + std::to_string(i % 10) + "/piece" + std::to_string(i) + ".ans";
      archive_entry* e = archive_entry_new();
      archive_entry_set_pathname(e, name.c_str());
      archive_entry_set_filetype(e, AE_IFREG);
      archive_entry_set_perm(e, 0644);
      archive_entry_set_size(e, la_int64_t(data.size()));
      archive_write_header(w, e);
      archive_write_data(w, data.data(), data.size());
      archive_entry_free(e);
    }
    archive_write_close(w);
    archive_write_free(w);
    return z;
  }();
  return zip;
}

void to_first_frame(benchmark::State& state, const fs::path& given) {
  const render::Rasterizer rasterizer(render::console_font());
  std::FILE* devnull = std::fopen("/dev/null", "w");
  std::size_t held = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    const frontend::OpenedFiles files({given.string()});
    held = mallinfo2().uordblks - before;
    frontend::SessionOptions options;
    options.files = &files;
    options.picture_frames = {1};
    options.max_frames = 2;
    options.program_stdout = devnull;
    const frontend::SessionResult result = frontend::run_session(options);
    const render::Picture picture = rasterizer.draw(frontend::picture_of(result, 1));
    benchmark::DoNotOptimize(picture.pixels.data());
  }
  std::fclose(devnull);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["heap_MiB"] = double(held) / (1 << 20);
  state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024;
}

void BM_FolderOf10000ToFirstFrame(benchmark::State& state) {
  to_first_frame(state, folder_of_10000());
}
void BM_ZipOf1000ToFirstFrame(benchmark::State& state) {
  to_first_frame(state, zip_of_1000());
}

BENCHMARK(BM_FolderOf10000ToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipOf1000ToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(WORK);
  return 0;
}
