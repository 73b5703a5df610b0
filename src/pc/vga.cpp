#include "pc/vga.h"

#include <algorithm>
#include <cstring>

#include "pc/services.h"
#include "pc/trace.h"

namespace pc {
namespace {

// Attribute controller palette registers after a mode 3 set: colour 6 takes the EGA brown (0x14)
// and 8-15 the bright half of the 64-colour set.
constexpr std::array<std::uint8_t, 16> MODE3_PALETTE = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// CRT controller registers 0x00-0x18 of mode 3 (720x400, 9x16 cells).
constexpr std::array<std::uint8_t, 0x19> MODE3_CRTC = {
    0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};

// The EGA-compatible 64-colour DAC set that the BIOS loads for 16-colour modes: bits 0-2 are the
// primary blue, green, red (2/3 intensity), bits 3-5 the secondary ones (1/3).
std::array<std::uint8_t, 3> ega_colour(int i) {
  auto level = [i](int primary, int secondary) {
    return std::uint8_t(42 * ((i >> primary) & 1) + 21 * ((i >> secondary) & 1));
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

constexpr std::uint16_t BDA_MODE = 0x49, BDA_COLUMNS = 0x4A, BDA_PAGE_SIZE = 0x4C,
                        BDA_CURSOR_POS = 0x50, BDA_CURSOR_TYPE = 0x60, BDA_PAGE = 0x62,
                        BDA_CRTC_PORT = 0x63, BDA_ROWS = 0x84, BDA_CHAR_HEIGHT = 0x85;

}  // namespace

Vga::Vga(std::uint8_t* memory, std::uint8_t* bios_data, EventLog& log)
    : memory_(memory), bios_data_(bios_data), log_(log) {}

void Vga::power_on(const VgaPowerOn& state) {
  load_mode3_registers();
  std::memset(bios_data_, 0, 256);
  bios_data_[BDA_MODE] = state.mode;
  bios_data_[BDA_COLUMNS] = 80;
  bios_data_[BDA_PAGE_SIZE + 1] = 0x10;  // 4096 bytes a page
  bios_data_[BDA_CURSOR_TYPE] = 7;
  bios_data_[BDA_CURSOR_TYPE + 1] = 6;
  bios_data_[BDA_CRTC_PORT] = 0xD4;
  bios_data_[BDA_CRTC_PORT + 1] = 0x03;
  bios_data_[BDA_ROWS] = std::uint8_t(state.rows - 1);
  bios_data_[BDA_CHAR_HEIGHT] = 16;
  for (std::size_t i = 0; i < VIDEO_MEMORY_BYTES; i += 2) {
    memory_[i] = 0x20;
    memory_[i + 1] = 0x07;
  }
  if (state.screen) std::memcpy(memory_, state.screen->data(), state.screen->size());
  set_cursor_position(state.cursor_row, state.cursor_col);
}

void Vga::load_mode3_registers() {
  for (int i = 0; i < 256; ++i) dac_[std::size_t(i)] = ega_colour(i & 0x3F);
  dac_write_index_ = 0;
  dac_component_ = 0;
  attr_.fill(0);
  std::copy(MODE3_PALETTE.begin(), MODE3_PALETTE.end(), attr_.begin());
  attr_[0x10] = 0x0C;  // blink enabled, line graphics enabled
  attr_[0x12] = 0x0F;
  attr_[0x13] = 0x08;  // 9-dot text: 8 means no shift
  attr_address_ = 0x20;
  attr_flip_flop_data_ = false;
  crtc_ = MODE3_CRTC;
  crtc_index_ = 0;
}

std::uint8_t Vga::read(std::uint16_t port, Ticks now) {
  switch (port) {
    case 0x3DA:
      reset_flip_flop();
      return input_status(now);
    case 0x3C0:
      return attr_address_;
    case 0x3C1:
      return (attr_address_ & 0x1F) < attr_.size() ? attr_[attr_address_ & 0x1F] : 0;
    case 0x3C8:
      return dac_write_index_;
    case 0x3D4:
      return crtc_index_;
    case 0x3D5:
      return crtc_index_ < crtc_.size() ? crtc_[crtc_index_] : 0;
    default:
      return 0xFF;
  }
}

void Vga::write(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case 0x3C0:
      if (!attr_flip_flop_data_) {
        attr_address_ = value & 0x3F;  // index in bits 0-4, palette address source in bit 5
      } else {
        const std::uint8_t index = attr_address_ & 0x1F;
        if (index < attr_.size()) {
          // Pel panning implements bits 0-3 only; the palette registers six bits.
          attr_[index] = index == 0x13 ? (value & 0x0F) : index < 0x10 ? (value & 0x3F) : value;
          if (index == 0x13) log_.emit("pan", {attr_[index]});
          if (index == 0x10) log_.emit("attrmode", {attr_[index]});
        }
      }
      attr_flip_flop_data_ = !attr_flip_flop_data_;
      break;
    case 0x3C8:
      dac_write_index_ = value;
      dac_component_ = 0;
      break;
    case 0x3C9:
      dac_pending_[std::size_t(dac_component_)] = value & 0x3F;
      if (++dac_component_ == 3) {
        dac_[dac_write_index_] = dac_pending_;
        log_.emit("dac", {dac_write_index_, dac_pending_[0], dac_pending_[1], dac_pending_[2]});
        ++dac_write_index_;  // the index steps on after every third write
        dac_component_ = 0;
      }
      break;
    case 0x3D4:
      crtc_index_ = value;
      break;
    case 0x3D5:
      if (crtc_index_ < crtc_.size()) {
        crtc_[crtc_index_] = crtc_index_ == 0x08 ? (value & 0x7F) : value;
        if (crtc_index_ == 0x08) log_.emit("rowscan", {crtc_[0x08]});
      }
      break;
    default:
      break;
  }
}

void Vga::bios(Regs& r) {
  switch (r.ah()) {
    case 0x00:
      set_mode(r.al());
      break;
    case 0x01:
      log_.emit("cursor", {r.ch(), r.cl()});
      set_cursor_shape(r.ch(), r.cl());
      break;
    case 0x02:
      log_.emit("curpos", {r.dh(), r.dl()});
      if (r.bh() == 0) set_cursor_position(r.dh(), r.dl());
      break;
    case 0x06:
      if (r.al() == 0) log_.emit("clear", {r.bh(), r.ch(), r.cl(), r.dh(), r.dl()});
      scroll_up(r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
      break;
    case 0x08: {
      const int pos = bios_data_[BDA_CURSOR_POS + 1] * 80 + bios_data_[BDA_CURSOR_POS];
      r.ax = std::uint16_t(memory_[pos * 2 + 1] << 8 | memory_[pos * 2]);
      break;
    }
    case 0x0F:
      r.ax = std::uint16_t(bios_data_[BDA_COLUMNS] << 8 | bios_data_[BDA_MODE]);
      r.bx = std::uint16_t((r.bx & 0x00FF) | bios_data_[BDA_PAGE] << 8);
      break;
    default:
      break;
  }
}

void Vga::set_mode(std::uint8_t al) {
  log_.emit("mode", {al});
  const std::uint8_t mode = al & 0x7F;
  bios_data_[BDA_MODE] = mode;
  if (mode != 3) return;  // only colour text mode 3 has a picture in this model
  load_mode3_registers();
  bios_data_[BDA_ROWS] = 24;
  bios_data_[BDA_PAGE] = 0;
  if (!(al & 0x80)) {
    for (std::size_t i = 0; i < VIDEO_MEMORY_BYTES; i += 2) {
      memory_[i] = 0x20;
      memory_[i + 1] = 0x07;
    }
  }
  set_cursor_shape(6, 7);
  set_cursor_position(0, 0);
}

void Vga::set_cursor_shape(std::uint8_t first, std::uint8_t last) {
  bios_data_[BDA_CURSOR_TYPE] = last;
  bios_data_[BDA_CURSOR_TYPE + 1] = first;
  // The BIOS keeps the shape in 8-line terms and scales it to the 16-line cell (cursor
  // emulation): 6-7 becomes 13-14. A start below the end stays so and shows no cursor.
  std::uint8_t start = first & 0x1F, end = last & 0x1F;
  if (start <= end && end < 8) {
    start = start ? std::uint8_t(start * 2 + 1) : 0;
    end = std::uint8_t(end * 2);
  }
  crtc_[0x0A] = std::uint8_t((first & 0x20) | start);
  crtc_[0x0B] = end;
}

void Vga::set_cursor_position(std::uint8_t row, std::uint8_t col) {
  bios_data_[BDA_CURSOR_POS] = col;
  bios_data_[BDA_CURSOR_POS + 1] = row;
  const int address = row * 80 + col;
  crtc_[0x0E] = std::uint8_t(address >> 8);
  crtc_[0x0F] = std::uint8_t(address);
}

void Vga::scroll_up(std::uint8_t lines, std::uint8_t attr, std::uint8_t top, std::uint8_t left,
                    std::uint8_t bottom, std::uint8_t right) {
  const int last_row = std::min<int>(bottom, text_rows() - 1);
  const int last_col = std::min<int>(right, 79);
  if (top > last_row || left > last_col) return;
  const int height = last_row - top + 1;
  const int shift = (lines == 0 || lines >= height) ? height : lines;
  for (int row = top; row <= last_row; ++row) {
    const int from = row + shift;
    for (int col = left; col <= last_col; ++col) {
      std::uint8_t* cell = memory_ + (row * 80 + col) * 2;
      if (from <= last_row) {
        const std::uint8_t* src = memory_ + (from * 80 + col) * 2;
        cell[0] = src[0];
        cell[1] = src[1];
      } else {
        cell[0] = 0x20;
        cell[1] = attr;
      }
    }
  }
}

Snapshot Vga::snapshot(std::uint64_t frame) const {
  Snapshot s;
  s.frame = frame;
  s.text_mode = mode() == 3;
  s.display_on = (attr_address_ & 0x20) != 0;
  std::memcpy(s.cells.data(), memory_, s.cells.size());
  const std::uint8_t mode_control = attr_[0x10];
  const std::uint8_t colour_select = attr_[0x14];
  auto dac_index = [&](std::uint8_t palette) {
    std::uint8_t index = palette & 0x3F;
    if (mode_control & 0x80) index = std::uint8_t((index & 0x0F) | (colour_select & 0x03) << 4);
    return std::uint8_t(index | (colour_select & 0x0C) << 4);
  };
  for (int c = 0; c < 16; ++c) {
    const auto& rgb = dac_[dac_index(attr_[std::size_t(c)])];
    s.colours[std::size_t(c)] = {rgb[0], rgb[1], rgb[2]};
  }
  const auto& over = dac_[dac_index(attr_[0x11])];
  s.overscan = {over[0], over[1], over[2]};
  s.pan = attr_[0x13];
  s.row_scan = crtc_[0x08] & 0x1F;
  s.blink_enabled = (mode_control & 0x08) != 0;
  s.line_graphics = (mode_control & 0x04) != 0;
  s.cursor_start = crtc_[0x0A] & 0x1F;
  s.cursor_end = crtc_[0x0B] & 0x1F;
  s.cursor_enabled = (crtc_[0x0A] & 0x20) == 0;
  s.cursor_address = std::uint16_t(crtc_[0x0E] << 8 | crtc_[0x0F]);
  return s;
}

}  // namespace pc
