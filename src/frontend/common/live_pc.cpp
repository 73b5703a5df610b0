#include "common/live_pc.h"

#include <pthread.h>

#include <condition_variable>
#include <csignal>
#include <mutex>

#include "pc/timing.h"
#include "shell/main.h"

namespace frontend {

LivePc::LivePc(std::FILE* program_stdout, std::vector<FrameEdge>* edges, Published published)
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
    edges_.ended();
  });
}

LivePc::~LivePc() {
  // No Esc after the program: the ender goes first.
  ender_.request_stop();
  if (ender_.joinable()) ender_.join();
  if (!ended_) machine_.request_stop();
  if (cpu_.joinable()) cpu_.join();
}

std::optional<int> LivePc::exit_status() const {
  if (!ended_) return std::nullopt;
  return status_.load();
}

void LivePc::ask_to_end() {
  if (ender_.joinable()) return;
  // The process's signals are the front end's to take: this thread starts with all of them
  // blocked, so that a second close or signal is seen at once where it is waited for.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  ender_ = std::jthread([this](std::stop_token stop) {
    // About four frames between each change: long enough for every loop to see the level.
    constexpr auto GAP = std::chrono::milliseconds(60);
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // False once the LivePc is going away.
    auto pause = [&] {
      wake.wait_for(lock, stop, GAP, [] { return false; });
      return !stop.stop_requested();
    };
    while (!ended_ && !stop.stop_requested()) {
      machine_.deliver_key(pc::keys::esc, true);
      if (!pause() || ended_) break;
      machine_.deliver_key(pc::keys::esc, false);
      pause();
    }
  });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace frontend
