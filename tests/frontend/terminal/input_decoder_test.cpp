/*
 * Checks how decode_input turns raw terminal bytes into key events and query replies. A table
 * pairs each input with the events it must give and the number of bytes it must leave unconsumed,
 * with the line either quiet or still active. A second test cuts one stream at each inner position
 * and carries the unconsumed bytes over to the next call, as a caller reading in pieces has to.
 */
#include "terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

using K = TermKey;
using A = KeyAction;

// The defaults describe a press that came as an escape sequence; single_byte is set for keys that
// arrived as one plain byte or as a lone Esc.
InputEvent key(K k, A a = A::press, bool single_byte = false) {
  InputEvent e;
  e.key = k;
  e.action = a;
  e.single_byte = single_byte;
  return e;
}
InputEvent flags(int f) {
  InputEvent e;
  e.kind = InputEvent::Kind::keyboard_flags;
  e.flags = f;
  return e;
}
InputEvent attributes() {
  InputEvent e;
  e.kind = InputEvent::Kind::device_attributes;
  return e;
}

// The quiet flag goes straight to decode_input and decides what happens to an unfinished sequence.
// The four bytes of ESC [ 1 ; are all left over while more may come, so left is 4; when quiet they
// are consumed without an event, so left is 0.
struct Case {
  const char* name;
  std::string bytes;
  bool quiet;
  std::vector<InputEvent> events;
  std::size_t left;  // bytes not consumed
};

std::string S(const char* s) {
  return s;
}

// In the kitty rows the first number is the key's code, and after the semicolon come the modifiers
// and, behind a colon, the event type: 1 press, 2 repeat, 3 release. So 57414;1:3 is keypad Enter
// released with no modifier. Modifiers are sent as one plus a bit mask, so 129 is 1 + 128, num
// lock alone, and the 5 in the modified cursor key is 1 + 4, Ctrl. The overlong row expects its
// final A to be swallowed with the digits, so that only the cursor-down after it gives an event.
const std::vector<Case> CASES = {
    // Single bytes: no release will follow them.
    {"enter", "\r", false, {key(K::enter, A::press, true)}, 0},
    {"tab", "\t", false, {key(K::tab, A::press, true)}, 0},
    {"text is not a key", "ab1 \x7f\n", false, {}, 0},
    {"utf-8 text is not a key", "\xc3\xa9", false, {}, 0},
    // A lone Esc waits for the line to go quiet.
    {"esc waits", "\x1b", false, {}, 1},
    {"esc when quiet", "\x1b", true, {key(K::esc, A::press, true)}, 0},
    {"esc esc", "\x1b\x1b", false, {key(K::esc, A::press, true)}, 1},
    {"esc then a letter", "\x1bx", false, {key(K::esc, A::press, true)}, 0},
    {"esc then enter",
     "\x1b\r",
     false,
     {key(K::esc, A::press, true), key(K::enter, A::press, true)},
     0},
    // Classic cursor keys and the grey block.
    {"up", "\x1b[A", false, {key(K::up)}, 0},
    {"down right left",
     "\x1b[B\x1b[C\x1b[D",
     false,
     {key(K::down), key(K::right), key(K::left)},
     0},
    {"application cursor up", "\x1bOA", false, {key(K::up)}, 0},
    {"home end letters",
     "\x1b[H\x1b[F\x1bOH\x1bOF",
     false,
     {key(K::home), key(K::end), key(K::home), key(K::end)},
     0},
    {"vt220 home end", "\x1b[1~\x1b[4~", false, {key(K::home), key(K::end)}, 0},
    {"rxvt home end", "\x1b[7~\x1b[8~", false, {key(K::home), key(K::end)}, 0},
    {"page keys", "\x1b[5~\x1b[6~", false, {key(K::page_up), key(K::page_down)}, 0},
    {"insert delete are not keys here", "\x1b[2~\x1b[3~", false, {}, 0},
    {"modified cursor key keeps its position", "\x1b[1;5A", false, {key(K::up)}, 0},
    {"function key ignored", "\x1b[15~\x1bOP", false, {}, 0},
    // Application keypad mode.
    {"keypad enter", "\x1bOM", false, {key(K::kp_enter)}, 0},
    {"keypad digits",
     "\x1bOx\x1bOr\x1bOt\x1bOv\x1bOw\x1bOq\x1bOy\x1bOs",
     false,
     {key(K::kp_up), key(K::kp_down), key(K::kp_left), key(K::kp_right), key(K::kp_home),
      key(K::kp_end), key(K::kp_page_up), key(K::kp_page_down)},
     0},
    {"keypad 5 and 0 are not keys here", "\x1bOu\x1bOp", false, {}, 0},
    // Unfinished sequences wait, or are dropped once the line is quiet.
    {"csi waits", "\x1b[1;", false, {}, 4},
    {"csi dropped when quiet", "\x1b[1;", true, {}, 0},
    {"ss3 waits", "\x1bO", false, {}, 2},
    {"ss3 dropped when quiet", "\x1bO", true, {}, 0},
    {"key then unfinished", "\r\x1b[", false, {key(K::enter, A::press, true)}, 2},
    {"csi broken by a control byte", "\x1b[1\r", false, {key(K::enter, A::press, true)}, 0},
    {"overlong csi dropped", "\x1b[" + std::string(70, '1') + "A\x1b[B", false, {key(K::down)}, 0},
    {"huge number matches nothing", "\x1b[99999999999999u", false, {}, 0},
    {"intermediate byte is not a key", "\x1b[ A", false, {}, 0},
    // The kitty protocol: code points, event types, the keypad told apart.
    {"kitty esc press release",
     "\x1b[27u\x1b[27;1:3u",
     false,
     {key(K::esc, A::press), key(K::esc, A::release)},
     0},
    {"kitty enter tab",
     "\x1b[13u\x1b[9;1:2u\x1b[13;1:3u",
     false,
     {key(K::enter), key(K::tab, A::repeat), key(K::enter, A::release)},
     0},
    {"kitty explicit press", "\x1b[13;1:1u", false, {key(K::enter)}, 0},
    {"kitty unknown event type", "\x1b[13;1:7u", false, {}, 0},
    {"kitty keypad enter",
     "\x1b[57414u\x1b[57414;1:3u",
     false,
     {key(K::kp_enter), key(K::kp_enter, A::release)},
     0},
    {"kitty keypad cursor keys",
     "\x1b[57417u\x1b[57418u\x1b[57419u\x1b[57420u",
     false,
     {key(K::kp_left), key(K::kp_right), key(K::kp_up), key(K::kp_down)},
     0},
    {"kitty keypad page home end",
     "\x1b[57421u\x1b[57422u\x1b[57423u\x1b[57424u",
     false,
     {key(K::kp_page_up), key(K::kp_page_down), key(K::kp_home), key(K::kp_end)},
     0},
    {"kitty keypad digits with num lock",
     "\x1b[57407;129u\x1b[57401;129:3u",
     false,
     {key(K::kp_up), key(K::kp_down, A::release)},
     0},
    {"kitty keypad 5 is not a key here", "\x1b[57404u", false, {}, 0},
    {"kitty cursor release",
     "\x1b[1;1:3A\x1b[1;1:2B",
     false,
     {key(K::up, A::release), key(K::down, A::repeat)},
     0},
    {"kitty page down release", "\x1b[6;1:3~", false, {key(K::page_down, A::release)}, 0},
    {"kitty shifted letter with text field", "\x1b[97:65;2;65u", false, {}, 0},
    {"kitty modifier key alone", "\x1b[57441;2u", false, {}, 0},
    // Replies to our queries.
    {"keyboard flags reply", "\x1b[?11u", false, {flags(11)}, 0},
    {"keyboard flags reply zero", "\x1b[?0u", false, {flags(0)}, 0},
    {"device attributes reply", "\x1b[?62;22c", false, {attributes()}, 0},
    {"both replies and a key",
     "\x1b[?1u\x1b[?64;1;9c\x1b[27u",
     false,
     {flags(1), attributes(), key(K::esc)},
     0},
    {"other private replies ignored", "\x1b[?1;2$y\x1b[>1u", false, {}, 0},
};

TEST(InputDecoder, Cases) {
  for (const Case& c : CASES) {
    std::vector<InputEvent> events;
    const std::size_t consumed = decode_input(c.bytes, c.quiet, events);
    // The subtraction is unsigned: a decoder claiming more bytes than it was given would wrap to a
    // huge number and fail here too.
    EXPECT_EQ(c.bytes.size() - consumed, c.left) << c.name;
    EXPECT_EQ(events, c.events) << c.name;
  }
}

// Bytes that arrive in pieces decode as they do in one piece, as long as the caller keeps what
// was not consumed.
TEST(InputDecoder, SplitAnywhereGivesTheSameEvents) {
  // The stream mixes cursor keys, plain bytes, a kitty release, an application keypad key and a
  // flags reply, and ends on a complete sequence, so the whole of it must be consumed even though
  // the line is not quiet.
  const std::string stream = S("\x1b[A\r\x1b[57414;1:3u\x1bOM\x1b[?11u\x1b[6~\t\x1b[1;1:3B");
  std::vector<InputEvent> whole;
  ASSERT_EQ(decode_input(stream, false, whole), stream.size());
  // The cut runs from 1 to size - 1, so neither part is empty. At cut 5 the first part is ESC [ A,
  // Enter and a bare ESC: the first call gives up and enter and consumes 4 bytes, and the ESC
  // stays to begin the next sequence.
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    std::vector<InputEvent> parts;
    std::string pending = stream.substr(0, cut);
    // Both calls pass quiet as false; with true, a cut just after an ESC would turn it into an Esc
    // key. They also share one vector, so decode_input has to append to it and leave the earlier
    // events in place.
    pending.erase(0, decode_input(pending, false, parts));
    pending += stream.substr(cut);
    pending.erase(0, decode_input(pending, false, parts));
    EXPECT_TRUE(pending.empty()) << "cut at " << cut;
    EXPECT_EQ(parts, whole) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace terminal
