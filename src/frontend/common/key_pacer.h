// Paces key changes to the program's frames. The program reads the keys' levels once a frame, so
// a key that goes down and up within one frame (a remote desktop, VNC or automation sends the two
// back to back; a browser may hand both over between two frames) would never be seen. Each change
// of a key's level therefore waits until the program has read the level before it; a key held
// longer passes unchanged, and a typematic repeat of a key that is down is never held.
//
// When a level has been read is known from the PC's frame edges. The PC reports a frame's edge at
// the end of its retrace, after the program's pass of that frame has read the keys. A level given
// while edge F is the latest one reported is read by pass F + 1 if it came before that pass began,
// by pass F + 2 if not: it has surely been seen once edge F + 2 is reported. A level the pacer
// gives out at edge F itself is read by pass F + 1. The changes held back go out at the edges, on
// the thread that reports them, so the pacer has no thread or timer of its own.
//
// A press (a tap on a touch screen's key) is a key that goes down as any other and comes up on
// its own, a number of passes after the first one that reads it: long enough for a program that
// reads the keys only every few frames to see it, short enough that it never sees it twice.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

#include "pc/keyboard.h"

namespace frontend {

class KeyPacer {
 public:
  // Where the paced changes go (the PC's keyboard). Called on the thread that gives a key or on
  // the one that reports the edges, one call at a time.
  using Deliver = std::function<void(pc::Set1Key, bool down)>;

  // Changes still held back when the pacer goes are dropped: the PC they were for goes with it.
  explicit KeyPacer(Deliver deliver) : deliver_(std::move(deliver)) {}
  KeyPacer(const KeyPacer&) = delete;
  KeyPacer& operator=(const KeyPacer&) = delete;

  // Any thread. A key went down or up. Down while it is down is a typematic repeat; up while it
  // is up (a release whose press never came here) is nothing.
  void key(pc::Set1Key key, bool down);
  // Any thread. A press: down as key() puts it, and up again at the edge `passes` passes after
  // the first that reads it, unless key() lets it go first; key() pressing it down again keeps it
  // down (the press has become a hold). Nothing if the key is down already.
  void press(pc::Set1Key key, int passes);
  // Any thread. Whether the key is down, or held back on its way down.
  bool down(pc::Set1Key key) const;
  // Any thread. A typematic repeat: the make code again if the key is down, nothing if it is not
  // (a repeat of a press that went elsewhere).
  void repeat(pc::Set1Key key);
  // Any thread. Every key that is down, or held back on its way down, goes up (the front end no
  // longer hears of the keys: focus lost, or leaving).
  void release_all();
  // The thread that runs the PC: the edge of frame `frame` has been reported. Gives out the
  // changes held back that are due.
  void frame_edge(std::uint64_t frame);
  // Whether no change is held back and no press is waiting to come up.
  bool idle() const;

 private:
  struct KeyState {
    bool down = false;          // the level the PC has
    std::uint64_t read_by = 0;  // the edge by which the program has surely read it
    std::uint32_t waiting = 0;  // changes held back, each the opposite of the one before
    int press_passes = 0;       // a press on its way down: the passes it lasts
    std::uint64_t up_at = 0;    // a press that is down: the edge it comes up at; 0 for none
    bool latest() const { return waiting % 2 == 0 ? down : !down; }
  };
  static std::size_t index(pc::Set1Key k) { return (k.extended ? 128u : 0u) + (k.make & 0x7Fu); }
  static pc::Set1Key key_at(std::size_t i) { return {i >= 128, std::uint8_t(i & 0x7F)}; }
  void change(pc::Set1Key key, KeyState& s);
  void give(pc::Set1Key key, KeyState& s, std::uint64_t read_by);
  void end_press(KeyState& s);

  Deliver deliver_;
  mutable std::mutex mutex_;
  std::uint64_t frame_ = 0;  // the latest edge reported
  std::array<KeyState, 256> keys_{};
  int held_back_ = 0;  // keys with changes waiting
  int presses_ = 0;    // keys down as presses, to come up on their own
};

}  // namespace frontend
