// The video module loaded on the first video, from where it is installed beside the tool (the
// same place relative to the executable in the build tree). Only that file is tried: never a
// name from the environment or the library search path.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "capture/video_encoder.h"

namespace capture {
namespace {

// The folder of the running executable, with its final slash; empty if it cannot be read.
std::string executable_folder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string exe(path, std::size_t(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace

OpenVideoEncoder video_encoder_entry(std::string& error) {
  static std::mutex mutex;
  static OpenVideoEncoder entry = nullptr;
  static std::string failure;
  const std::lock_guard lock(mutex);
  if (entry || !failure.empty()) {
    error = failure;
    return entry;
  }
  const std::string module = executable_folder() + QUILLMOOR_VIDEO_MODULE;
  // Loaded for good: what it makes (encoders, prepared frames) may live to the end.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    failure = "the video module cannot be loaded (" + std::string(why ? why : module) + ")";
  } else if (const auto* version =
                 static_cast<const char*>(dlsym(handle, QUILLMOOR_VIDEO_VERSION_NAME));
             !version || std::strcmp(version, QUILLMOOR_VERSION) != 0) {
    failure = "the video module " + module + " is of another version than this tool";
  } else if (!(entry =
                   reinterpret_cast<OpenVideoEncoder>(dlsym(handle, QUILLMOOR_VIDEO_ENTRY_NAME)))) {
    failure = "the video module " + module + " has no entry";
  }
  error = failure;
  return entry;
}

}  // namespace capture
