#include "common/live_pc.h"

#include <pthread.h>

#include "shell/main.h"

namespace frontend {

LivePc::LivePc(std::FILE* program_stdout, std::vector<FrameEdge>* edges,
               std::function<void()> published)
    : edges_(frames_, edges, std::move(published)),
      machine_(pc::Clock::real_time),
      pacer_([this](pc::Set1Key key, bool down) { machine_.deliver_key(key, down); }) {
  machine_.set_stdout(program_stdout);
  edges_.pace(&pacer_);
  machine_.attach_frames(&edges_);
  cpu_ = std::jthread([this] {
    // Named, so that tools and the timing benchmark can find the CPU thread.
    pthread_setname_np(pthread_self(), "quillmoor-cpu");
    static char name[] = "quillmoor";
    char* argv[] = {name, nullptr};
    char* envp[] = {nullptr};
    try {
      status_ = machine_.run(quillmoor::program_start, 1, argv, envp);
    } catch (const pc::Stopped&) {
      status_ = 1;
    }
    ended_ = true;
    frames_.close();
  });
}

LivePc::~LivePc() {
  if (!ended_) machine_.request_stop();
  if (cpu_.joinable()) cpu_.join();
}

std::optional<int> LivePc::exit_status() const {
  if (!ended_) return std::nullopt;
  return status_.load();
}

bool LivePc::end_as_user(std::chrono::milliseconds timeout) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + timeout;
  // About four frames between each change: long enough for every loop to see the level.
  constexpr auto gap = milliseconds(60);
  while (!ended_ && steady_clock::now() < deadline) {
    machine_.deliver_key(pc::keys::esc, true);
    std::this_thread::sleep_for(gap);
    machine_.deliver_key(pc::keys::esc, false);
    std::this_thread::sleep_for(gap);
  }
  return ended_;
}

}  // namespace frontend
