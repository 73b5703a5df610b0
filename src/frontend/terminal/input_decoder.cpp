#include "terminal/input_decoder.h"

#include <array>
#include <optional>

namespace terminal {
namespace {

constexpr char ESC = 0x1B;
constexpr char CR = 0x0D;
constexpr char TAB = 0x09;

// The kitty protocol's numbers for keys that have no legacy form of their own (Unicode private
// use area), and the plain code points it uses for Esc, Enter and Tab.
constexpr int KITTY_ESC = 27, KITTY_ENTER = 13, KITTY_TAB = 9;
constexpr int KITTY_KP_0 = 57399, KITTY_KP_9 = 57408, KITTY_KP_ENTER = 57414, KITTY_KP_LEFT = 57417,
              KITTY_KP_RIGHT = 57418, KITTY_KP_UP = 57419, KITTY_KP_DOWN = 57420,
              KITTY_KP_PAGE_UP = 57421, KITTY_KP_PAGE_DOWN = 57422, KITTY_KP_HOME = 57423,
              KITTY_KP_END = 57424;

// Numbers larger than any key code are clamped here; they then match nothing.
constexpr int NUMBER_CAP = 1'000'000;

// The keypad digits stand for the key positions they share with the cursor keys; 0 and 5 have no
// such meaning here.
std::optional<TermKey> keypad_digit(int digit) {
  switch (digit) {
    case 1:
      return TermKey::kp_end;
    case 2:
      return TermKey::kp_down;
    case 3:
      return TermKey::kp_page_down;
    case 4:
      return TermKey::kp_left;
    case 6:
      return TermKey::kp_right;
    case 7:
      return TermKey::kp_home;
    case 8:
      return TermKey::kp_up;
    case 9:
      return TermKey::kp_page_up;
    default:
      return std::nullopt;
  }
}

std::optional<TermKey> kitty_code(int code) {
  switch (code) {
    case KITTY_ESC:
      return TermKey::esc;
    case KITTY_ENTER:
      return TermKey::enter;
    case KITTY_TAB:
      return TermKey::tab;
    case KITTY_KP_ENTER:
      return TermKey::kp_enter;
    case KITTY_KP_LEFT:
      return TermKey::kp_left;
    case KITTY_KP_RIGHT:
      return TermKey::kp_right;
    case KITTY_KP_UP:
      return TermKey::kp_up;
    case KITTY_KP_DOWN:
      return TermKey::kp_down;
    case KITTY_KP_PAGE_UP:
      return TermKey::kp_page_up;
    case KITTY_KP_PAGE_DOWN:
      return TermKey::kp_page_down;
    case KITTY_KP_HOME:
      return TermKey::kp_home;
    case KITTY_KP_END:
      return TermKey::kp_end;
    default:
      if (code >= KITTY_KP_0 && code <= KITTY_KP_9) return keypad_digit(code - KITTY_KP_0);
      return std::nullopt;
  }
}

// Cursor keys as CSI or SS3 with a letter final: up, down, right, left, home, end.
std::optional<TermKey> cursor_letter(char final_byte) {
  switch (final_byte) {
    case 'A':
      return TermKey::up;
    case 'B':
      return TermKey::down;
    case 'C':
      return TermKey::right;
    case 'D':
      return TermKey::left;
    case 'H':
      return TermKey::home;
    case 'F':
      return TermKey::end;
    default:
      return std::nullopt;
  }
}

// CSI n ~ keys; 1/4 are the VT220 Home/End, 7/8 the rxvt ones.
std::optional<TermKey> tilde_number(int n) {
  switch (n) {
    case 1:
    case 7:
      return TermKey::home;
    case 4:
    case 8:
      return TermKey::end;
    case 5:
      return TermKey::page_up;
    case 6:
      return TermKey::page_down;
    default:
      return std::nullopt;
  }
}

// SS3 finals: the cursor keys in application cursor mode, and the keypad in application keypad
// mode (p-y are the digits 0-9, M is Enter).
std::optional<TermKey> ss3_final(char final_byte) {
  if (final_byte == 'M') return TermKey::kp_enter;
  if (final_byte >= 'p' && final_byte <= 'y') return keypad_digit(final_byte - 'p');
  return cursor_letter(final_byte);
}

// The parameters of one control sequence: an optional private marker, then up to four
// ';'-separated fields of up to three ':'-separated numbers. Absent numbers read as 0.
struct Params {
  char marker = 0;
  std::array<std::array<int, 3>, 4> field{};
  int fields = 0;
  bool has_intermediate = false;
};

Params parse_params(std::string_view body) {
  Params p;
  std::size_t i = 0;
  if (!body.empty() && body[0] >= 0x3C && body[0] <= 0x3F) p.marker = body[i++];
  int f = 0, s = 0;
  bool any = false;
  for (; i < body.size(); ++i) {
    const char c = body[i];
    any = true;
    if (c >= '0' && c <= '9') {
      if (f < 4 && s < 3) {
        int& v = p.field[std::size_t(f)][std::size_t(s)];
        v = v >= NUMBER_CAP ? NUMBER_CAP : v * 10 + (c - '0');
      }
    } else if (c == ';') {
      ++f;
      s = 0;
    } else if (c == ':') {
      ++s;
    } else if (c >= 0x20 && c <= 0x2F) {
      p.has_intermediate = true;
    }
  }
  p.fields = any || p.marker ? f + 1 : 0;
  return p;
}

// The event type of a kitty-style key sequence: the second number of the second field.
std::optional<KeyAction> event_type(const Params& p) {
  switch (p.fields >= 2 ? p.field[1][1] : 0) {
    case 0:
    case 1:
      return KeyAction::press;
    case 2:
      return KeyAction::repeat;
    case 3:
      return KeyAction::release;
    default:
      return std::nullopt;
  }
}

void add_key(std::vector<InputEvent>& out, TermKey key, KeyAction action, bool single_byte) {
  InputEvent e;
  e.kind = InputEvent::Kind::key;
  e.key = key;
  e.action = action;
  e.single_byte = single_byte;
  out.push_back(e);
}

void interpret_csi(std::string_view body, char final_byte, std::vector<InputEvent>& out) {
  const Params p = parse_params(body);
  if (p.has_intermediate) return;
  if (p.marker == '?') {
    if (final_byte == 'u') {
      InputEvent e;
      e.kind = InputEvent::Kind::keyboard_flags;
      e.flags = p.field[0][0];
      out.push_back(e);
    } else if (final_byte == 'c') {
      InputEvent e;
      e.kind = InputEvent::Kind::device_attributes;
      out.push_back(e);
    }
    return;
  }
  if (p.marker) return;
  std::optional<TermKey> key;
  if (final_byte == 'u') {
    key = kitty_code(p.field[0][0]);
  } else if (final_byte == '~') {
    key = tilde_number(p.field[0][0]);
  } else {
    key = cursor_letter(final_byte);
  }
  const std::optional<KeyAction> action = event_type(p);
  if (key && action) add_key(out, *key, *action, false);
}

}  // namespace

std::size_t decode_input(std::string_view bytes, bool quiet, std::vector<InputEvent>& out) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const char c = bytes[pos];
    if (c == CR) {
      add_key(out, TermKey::enter, KeyAction::press, true);
      ++pos;
      continue;
    }
    if (c == TAB) {
      add_key(out, TermKey::tab, KeyAction::press, true);
      ++pos;
      continue;
    }
    if (c != ESC) {  // text and other control bytes are not keys the program reads
      ++pos;
      continue;
    }
    if (pos + 1 >= bytes.size()) {
      if (!quiet) return pos;  // maybe the start of a sequence: wait for more
      add_key(out, TermKey::esc, KeyAction::press, true);
      return bytes.size();
    }
    const char introducer = bytes[pos + 1];
    if (introducer == 'O') {
      if (pos + 2 >= bytes.size()) {
        if (!quiet) return pos;
        return bytes.size();  // Alt+O: not a key the program reads
      }
      const char final_byte = bytes[pos + 2];
      if (final_byte >= 0x40 && final_byte <= 0x7E) {
        if (const auto key = ss3_final(final_byte)) add_key(out, *key, KeyAction::press, false);
        pos += 3;
      } else {
        pos += 2;  // malformed; what follows is decoded on its own
      }
      continue;
    }
    if (introducer != '[') {
      // A lone Esc followed at once by something else (another key, or Esc itself).
      add_key(out, TermKey::esc, KeyAction::press, true);
      ++pos;
      continue;
    }
    // CSI: parameter and intermediate bytes, then one final byte 0x40-0x7E.
    std::size_t end = pos + 2;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
    if (end - pos > MAX_SEQUENCE) {  // not a key; drop what we have
      pos = end;
      continue;
    }
    if (end >= bytes.size()) {
      if (!quiet) return pos;
      return bytes.size();
    }
    const char final_byte = bytes[end];
    if (final_byte < 0x40 || final_byte > 0x7E) {
      pos = end;  // broken off by a control byte: drop it, decode the byte on its own
      continue;
    }
    interpret_csi(bytes.substr(pos + 2, end - pos - 2), final_byte, out);
    pos = end + 1;
  }
  return pos;
}

}  // namespace terminal
