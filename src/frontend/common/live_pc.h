// The program running live: a PC with the real-time clock, the program on its own CPU thread, the
// latest frame for the front end to draw, and keys delivered as keyboard interrupts.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "common/key_pacer.h"
#include "pc/frames.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace frontend {

// When a frame was published on the CPU thread: for measuring the pace of the real-time clock.
struct FrameEdge {
  std::uint64_t frame;
  std::chrono::steady_clock::time_point published;
};

class LivePc {
 public:
  // Powers the PC on and starts the program. Its standard output goes to `program_stdout`.
  // With `edges`, the CPU thread notes there when each frame is published; read it only once
  // the LivePc is gone. With `published`, the CPU thread calls it after each frame is published,
  // with the frame (valid during the call: a front end may draw it there, or wake its thread,
  // which waits for its own events and the frames at once), and once more with nullptr when the
  // program has ended.
  using Published = std::function<void(const pc::Snapshot* frame)>;
  explicit LivePc(std::FILE* program_stdout = stdout, std::vector<FrameEdge>* edges = nullptr,
                  Published published = {});
  // Stops the program if it still runs (at its next wait) and joins the CPU thread.
  ~LivePc();
  LivePc(const LivePc&) = delete;
  LivePc& operator=(const LivePc&) = delete;

  // Any thread. A key going down or up, or repeating, as the keyboard sends it; a change that
  // would last less than a frame is held back until the program has seen the level before it
  // (see KeyPacer). release_all lets go of every key the PC has down.
  void key(pc::Set1Key key, bool down) { pacer_.key(key, down); }
  void repeat(pc::Set1Key key) { pacer_.repeat(key); }
  void release_all() { pacer_.release_all(); }

  // Copies the newest frame into `out` if it is newer than the last one taken.
  bool take_frame(pc::Snapshot& out) { return frames_.take_newer(out, seen_); }
  bool wait_frame(std::chrono::nanoseconds timeout) { return frames_.wait_newer(seen_, timeout); }

  // The program's exit status once it has ended of itself.
  std::optional<int> exit_status() const;
  bool ended() const { return ended_.load(); }

  // Asks the program to end the way a user would, and returns at once: from now on Esc is
  // pressed and released, a few frames apart, until the program has ended. It ends as soon as it
  // reads the keys again (after a Home or End move on a tall page that can take a while: every
  // stretch without a look at the keys is bounded).
  void ask_to_end();

 private:
  // Each frame on its way into the mailbox: its edge told to the key pacer, and stamped when
  // asked for.
  class Edges : public pc::FrameSink {
   public:
    Edges(pc::FrameMailbox& mailbox, std::vector<FrameEdge>* stamps, Published published)
        : mailbox_(mailbox), stamps_(stamps), published_(std::move(published)) {}
    void pace(KeyPacer* pacer) { pacer_ = pacer; }
    std::uint64_t next_wanted(std::uint64_t frame) const override {
      return mailbox_.next_wanted(frame);
    }
    void frame(const pc::Snapshot& snapshot) override {
      if (stamps_) stamps_->push_back({snapshot.frame, std::chrono::steady_clock::now()});
      if (pacer_) pacer_->frame_edge(snapshot.frame);
      mailbox_.frame(snapshot);
      if (published_) published_(&snapshot);
    }
    void ended() {
      if (published_) published_(nullptr);
    }

   private:
    pc::FrameMailbox& mailbox_;
    std::vector<FrameEdge>* stamps_;
    Published published_;
    KeyPacer* pacer_ = nullptr;
  };

  pc::FrameMailbox frames_;
  Edges edges_;
  pc::Machine machine_;
  KeyPacer pacer_;
  std::uint64_t seen_ = 0;
  std::atomic<bool> ended_{false};
  std::atomic<int> status_{0};
  std::jthread cpu_;
  std::jthread ender_;  // the Esc presses of ask_to_end
};

}  // namespace frontend
