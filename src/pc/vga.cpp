#include "pc/vga.h"

#include <algorithm>
#include <cstring>

#include "pc/rom_font.h"
#include "pc/services.h"
#include "pc/trace.h"

namespace pc {
namespace {

// Attribute controller palette registers after a mode 3 set: colour 6 takes the EGA brown (0x14)
// and 8-15 the bright half of the 64-colour set.
constexpr std::array<std::uint8_t, 16> MODE3_PALETTE = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// CRT controller registers 0x00-0x18 of mode 3 (720x400, 9x16 cells).
constexpr std::array<std::uint8_t, CRTC_REGISTER_COUNT> MODE3_CRTC = {
    0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};

// Sequencer and graphics controller in mode 3: 9-dot characters, planes 0 and 1 written, font
// map 0 for every character, odd/even addressing of the text window at B800.
constexpr std::array<std::uint8_t, SEQ_REGISTER_COUNT> MODE3_SEQUENCER = {0x03, 0x00, 0x03, 0x00,
                                                                          0x02};
constexpr std::array<std::uint8_t, GC_REGISTER_COUNT> MODE3_GRAPHICS = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF};
// Miscellaneous output in mode 3: colour I/O addresses, display memory on, the 28.322 MHz clock,
// the high page for odd/even, 400-line sync polarities.
constexpr std::uint8_t MODE3_MISC_OUTPUT = 0x67;

// The bits each sequencer and graphics register implements.
constexpr std::array<std::uint8_t, SEQ_REGISTER_COUNT> SEQUENCER_BITS = {0x03, 0x3F, 0x0F, 0x3F,
                                                                         0x0E};
constexpr std::array<std::uint8_t, GC_REGISTER_COUNT> GRAPHICS_BITS = {0x0F, 0x0F, 0x0F, 0x1F, 0x03,
                                                                       0x7B, 0x0F, 0x0F, 0xFF};

// The character map numbers in character map select: A (attribute bit 3 set) in bits 5, 3-2, B
// in bits 4, 1-0.
int character_map_a(std::uint8_t select) {
  return (select >> 3 & 4) | (select >> 2 & 3);
}
int character_map_b(std::uint8_t select) {
  return (select >> 2 & 4) | (select & 3);
}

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

constexpr int COLUMNS = 80;
constexpr int PAGES = 8;  // of 4 KiB each in mode 3: all of display memory
constexpr std::size_t PAGE_BYTES = VIDEO_MEMORY_BYTES / PAGES;
// Whole 80-column rows display memory holds: a row index the BIOS acts on stays below this.
constexpr int MEMORY_ROWS = int(VIDEO_MEMORY_BYTES / (COLUMNS * 2));

}  // namespace

Vga::Vga(std::uint8_t* memory, std::uint8_t* bios_data, EventLog& log)
    : memory_(memory), bios_data_(bios_data), log_(log) {}

void Vga::power_on(const VgaPowerOn& state) {
  load_mode3_registers();
  load_rom_font();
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
  attr_[ATTR_MODE_CONTROL] = MODE_CONTROL_BLINK | MODE_CONTROL_LINE_GRAPHICS;
  attr_[ATTR_COLOUR_PLANE_ENABLE] = 0x0F;
  attr_[ATTR_PEL_PANNING] = 0x08;  // 9-dot text: 8 means no shift
  attr_address_ = ATTR_PALETTE_ADDRESS_SOURCE;
  attr_flip_flop_data_ = false;
  crtc_ = MODE3_CRTC;
  crtc_index_ = 0;
  seq_ = MODE3_SEQUENCER;
  seq_index_ = 0;
  gc_ = MODE3_GRAPHICS;
  gc_index_ = 0;
  misc_output_ = MODE3_MISC_OUTPUT;
}

// The BIOS copies its 8x16 character set into character map 0, each glyph's 16 lines into the
// first half of its 32-byte slot, and clears the other half: rows shown past line 15 are blank.
void Vga::load_rom_font() {
  for (int code = 0; code < 256; ++code) {
    std::uint8_t* slot = font_plane_->data() + std::size_t(code) * GLYPH_BYTES;
    std::memcpy(slot, ROM_FONT_8X16[code], ROM_FONT_HEIGHT);
    std::memset(slot + ROM_FONT_HEIGHT, 0, GLYPH_BYTES - ROM_FONT_HEIGHT);
  }
  publish_font();
}

DotTiming Vga::timing() const {
  const bool clock_25 = (misc_output_ & MISC_CLOCK_SELECT_MASK) == MISC_CLOCK_25;
  return {std::uint32_t(clock_25 ? DOT_CLOCK_25_HZ : DOT_CLOCK_HZ),
          (seq_[SEQ_CLOCKING_MODE] & CLOCKING_8_DOTS) ? 8 : 9};
}

// A change of dot clock or character width is an event; a write that leaves both as they were
// (a program setting other bits of the register) is not.
void Vga::clock_written(const DotTiming& before) {
  const DotTiming now = timing();
  if (now == before) return;
  log_.emit("clock", {int(now.clock_hz), now.dots_per_character});
  if (on_timing_change_) on_timing_change_();
}

bool Vga::font_plane_open() const {
  const int memory_map = (gc_[GC_MISCELLANEOUS] & GC_MEMORY_MAP_MASK) >> 2;
  return seq_[SEQ_MAP_MASK] == 0x04 &&
         (seq_[SEQ_MEMORY_MODE] & (MEMORY_MODE_ODD_EVEN_OFF | MEMORY_MODE_CHAIN_4)) ==
             MEMORY_MODE_ODD_EVEN_OFF &&
         gc_[GC_READ_MAP] == 2 && (gc_[GC_MODE] & 0x1B) == 0 && memory_map <= 1 &&
         gc_[GC_ENABLE_SET_RESET] == 0 && gc_[GC_DATA_ROTATE] == 0 && gc_[GC_BIT_MASK] == 0xFF &&
         (misc_output_ & 0x02) != 0;
}

std::uint8_t* Vga::font_window(std::uint16_t offset) {
  return font_open_ ? font_plane_->data() + offset : nullptr;
}

void Vga::update_font_access() {
  const bool open = font_plane_open();
  if (open == font_open_) return;
  font_open_ = open;
  publish_font();
  if (open) {
    font_at_open_ = published_font_;
  } else {
    report_font_changes();
    font_at_open_.reset();
  }
}

// One event for each character map the program changed while plane 2 was open: the map, the
// first character that differs and how many characters from it to the last that does.
void Vga::report_font_changes() {
  if (!font_at_open_) return;
  for (int map = 0; map < CHARACTER_MAPS; ++map) {
    const std::size_t base = character_map_offset(map);
    int first = -1, last = -1;
    for (int code = 0; code < 256; ++code) {
      const std::size_t at = base + std::size_t(code) * GLYPH_BYTES;
      if (std::memcmp(font_at_open_->data() + at, font_plane_->data() + at, GLYPH_BYTES) != 0) {
        if (first < 0) first = code;
        last = code;
      }
    }
    if (first >= 0) log_.emit("font", {map, first, last - first + 1});
  }
}

void Vga::publish_font() const {
  if (published_font_ && *published_font_ == *font_plane_) return;
  published_font_ = std::make_shared<const FontPlane>(*font_plane_);
  ++font_generation_;
}

std::uint8_t Vga::read(std::uint16_t port, Ticks now) {
  switch (port) {
    case INPUT_STATUS_1:
      reset_flip_flop();
      return input_status(now);
    case ATTRIBUTE_ADDRESS_DATA:
      return attr_address_;
    case ATTRIBUTE_DATA_READ: {
      const std::size_t index = attr_address_ & ATTR_INDEX_MASK;
      return index < attr_.size() ? attr_[index] : 0;
    }
    case DAC_WRITE_INDEX:
      return dac_write_index_;
    case MISC_OUTPUT_READ:
      return misc_output_;
    case SEQUENCER_INDEX:
      return seq_index_;
    case SEQUENCER_DATA:
      return seq_index_ < seq_.size() ? seq_[seq_index_] : 0;
    case GRAPHICS_INDEX:
      return gc_index_;
    case GRAPHICS_DATA:
      return gc_index_ < gc_.size() ? gc_[gc_index_] : 0;
    case CRTC_INDEX:
      return crtc_index_;
    case CRTC_DATA:
      return crtc_index_ < crtc_.size() ? crtc_[crtc_index_] : 0;
    default:
      return 0xFF;
  }
}

void Vga::write(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case ATTRIBUTE_ADDRESS_DATA:
      if (!attr_flip_flop_data_) {
        attr_address_ = value & (ATTR_PALETTE_ADDRESS_SOURCE | ATTR_INDEX_MASK);
      } else {
        const std::uint8_t index = attr_address_ & ATTR_INDEX_MASK;
        if (index < attr_.size()) {
          // Pel panning implements bits 0-3 only; the palette registers six bits.
          attr_[index] = index == ATTR_PEL_PANNING   ? (value & 0x0F)
                         : index < ATTR_MODE_CONTROL ? (value & 0x3F)
                                                     : value;
          if (index == ATTR_PEL_PANNING) log_.emit("pan", {attr_[index]});
          if (index == ATTR_MODE_CONTROL) log_.emit("attrmode", {attr_[index]});
          if (index == ATTR_COLOUR_SELECT) log_.emit("colourselect", {attr_[index]});
        }
      }
      attr_flip_flop_data_ = !attr_flip_flop_data_;
      break;
    case DAC_WRITE_INDEX:
      dac_write_index_ = value;
      dac_component_ = 0;
      break;
    case DAC_DATA:
      dac_pending_[std::size_t(dac_component_)] = value & 0x3F;
      if (++dac_component_ == 3) {
        dac_[dac_write_index_] = dac_pending_;
        log_.emit("dac", {dac_write_index_, dac_pending_[0], dac_pending_[1], dac_pending_[2]});
        ++dac_write_index_;  // the index steps on after every third write
        dac_component_ = 0;
      }
      break;
    case CRTC_INDEX:
      crtc_index_ = value;
      break;
    case CRTC_DATA:
      if (crtc_index_ < crtc_.size()) write_crtc(crtc_index_, value);
      break;
    default:
      write_setup(port, value);
      break;
  }
}

// The registers a program writes to set the adapter up rather than frame by frame: kept apart so
// that the palette and scrolling writes above stay short.
void Vga::write_setup(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case MISC_OUTPUT_WRITE: {
      const DotTiming before = timing();
      misc_output_ = value;
      clock_written(before);
      update_font_access();
      break;
    }
    case SEQUENCER_INDEX:
      seq_index_ = value;
      break;
    case SEQUENCER_DATA:
      if (seq_index_ < seq_.size()) write_sequencer(seq_index_, value);
      break;
    case GRAPHICS_INDEX:
      gc_index_ = value;
      break;
    case GRAPHICS_DATA:
      if (gc_index_ < gc_.size()) write_graphics(gc_index_, value);
      break;
    default:
      break;
  }
}

void Vga::write_sequencer(std::uint8_t index, std::uint8_t value) {
  const DotTiming before = timing();
  seq_[index] = value & SEQUENCER_BITS[index];
  switch (index) {
    case SEQ_CLOCKING_MODE:
      clock_written(before);
      break;
    case SEQ_CHARACTER_MAP_SELECT:
      log_.emit("charmap", {character_map_a(seq_[index]), character_map_b(seq_[index])});
      break;
    case SEQ_MAP_MASK:
    case SEQ_MEMORY_MODE:
      update_font_access();
      break;
    default:
      break;
  }
}

void Vga::write_graphics(std::uint8_t index, std::uint8_t value) {
  gc_[index] = value & GRAPHICS_BITS[index];
  update_font_access();
}

void Vga::write_crtc(std::uint8_t index, std::uint8_t value) {
  // Bit 7 of preset row scan is unused.
  crtc_[index] = index == CRTC_PRESET_ROW_SCAN ? (value & 0x7F) : value;
  switch (index) {
    case CRTC_PRESET_ROW_SCAN:
      log_.emit("rowscan", {crtc_[index]});
      break;
    case CRTC_MAX_SCAN_LINE:
      log_.emit("maxscan", {crtc_[index] & SCANLINE_MASK});
      break;
    case CRTC_START_HIGH:
    case CRTC_START_LOW:
      log_.emit("start", {crtc_[CRTC_START_HIGH] << 8 | crtc_[CRTC_START_LOW]});
      break;
    case CRTC_OFFSET:
      log_.emit("offset", {crtc_[index]});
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
      set_page_cursor(r.bh(), r.dh(), r.dl());
      break;
    case 0x06:
      if (r.al() == 0) log_.emit("clear", {r.bh(), r.ch(), r.cl(), r.dh(), r.dl()});
      scroll_up(r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
      break;
    case 0x08: {
      // The cell under page BH's cursor as the data area holds it, which the program may have
      // written anything into: a position past display memory wraps round inside it.
      const int page = r.bh() % PAGES;
      const std::uint8_t* cursor = bios_data_ + BDA_CURSOR_POS + 2 * page;
      const std::size_t offset =
          (std::size_t(page) * PAGE_BYTES + std::size_t(cursor[1] * COLUMNS + cursor[0]) * 2) %
          VIDEO_MEMORY_BYTES;
      r.ax = std::uint16_t(memory_[offset + 1] << 8 | memory_[offset]);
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

std::uint8_t Vga::mode() const {
  return bios_data_[BDA_MODE];
}

int Vga::text_rows() const {
  return bios_data_[BDA_ROWS] + 1;
}

void Vga::set_mode(std::uint8_t al) {
  const std::uint8_t mode = al & 0x7F;
  // Setting mode 3 ends any host access to plane 2 the program left open: what the program wrote
  // there comes first.
  if (mode == 3 && font_open_) {
    report_font_changes();
    font_open_ = false;
    font_at_open_.reset();
  }
  log_.emit("mode", {al});
  bios_data_[BDA_MODE] = mode;
  if (mode != 3) return;  // only colour text mode 3 has a picture in this model
  // The BIOS loads its font whether or not it keeps display memory (bit 7 of AL keeps planes 0
  // and 1 only). Mode 3's clock comes back with its registers, within the mode event.
  const DotTiming before = timing();
  load_mode3_registers();
  if (timing() != before && on_timing_change_) on_timing_change_();
  load_rom_font();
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
  crtc_[CRTC_CURSOR_START] = std::uint8_t((first & CURSOR_DISABLE) | start);
  crtc_[CRTC_CURSOR_END] = end;
}

// The BIOS keeps a cursor for each of the eight pages and shows the active page's.
void Vga::set_page_cursor(std::uint8_t page, std::uint8_t row, std::uint8_t col) {
  const int p = page % PAGES;
  if (p == bios_data_[BDA_PAGE] % PAGES) {
    set_cursor_position(row, col);
    return;
  }
  bios_data_[BDA_CURSOR_POS + 2 * p] = col;
  bios_data_[BDA_CURSOR_POS + 2 * p + 1] = row;
}

void Vga::set_cursor_position(std::uint8_t row, std::uint8_t col) {
  bios_data_[BDA_CURSOR_POS] = col;
  bios_data_[BDA_CURSOR_POS + 1] = row;
  const int address = row * COLUMNS + col;
  crtc_[CRTC_CURSOR_HIGH] = std::uint8_t(address >> 8);
  crtc_[CRTC_CURSOR_LOW] = std::uint8_t(address);
}

void Vga::scroll_up(std::uint8_t lines, std::uint8_t attr, std::uint8_t top, std::uint8_t left,
                    std::uint8_t bottom, std::uint8_t right) {
  // The window ends at the rows the BIOS reports (the data area's count, which a program can
  // write) and at display memory's end.
  const int last_row = std::min({int(bottom), text_rows() - 1, MEMORY_ROWS - 1});
  const int last_col = std::min<int>(right, COLUMNS - 1);
  if (top > last_row || left > last_col) return;
  const int height = last_row - top + 1;
  const int shift = (lines == 0 || lines >= height) ? height : lines;
  for (int row = top; row <= last_row; ++row) {
    const int from = row + shift;
    for (int col = left; col <= last_col; ++col) {
      std::uint8_t* cell = memory_ + (row * COLUMNS + col) * 2;
      if (from <= last_row) {
        const std::uint8_t* src = memory_ + (from * COLUMNS + col) * 2;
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
  s.display_on = (attr_address_ & ATTR_PALETTE_ADDRESS_SOURCE) != 0;
  std::memcpy(s.cells.data(), memory_, s.cells.size());
  const std::uint8_t mode_control = attr_[ATTR_MODE_CONTROL];
  const std::uint8_t colour_select = attr_[ATTR_COLOUR_SELECT];
  auto dac_index = [&](std::uint8_t palette) {
    std::uint8_t index = palette & 0x3F;
    if (mode_control & MODE_CONTROL_SELECT_45) {
      index = std::uint8_t((index & 0x0F) | (colour_select & 0x03) << 4);
    }
    return std::uint8_t(index | (colour_select & 0x0C) << 4);
  };
  // The colour plane enable register masks the colour number before the palette.
  const int planes = attr_[ATTR_COLOUR_PLANE_ENABLE] & 0x0F;
  for (int c = 0; c < 16; ++c) {
    const auto& rgb = dac_[dac_index(attr_[std::size_t(c & planes)])];
    s.colours[std::size_t(c)] = {rgb[0], rgb[1], rgb[2]};
  }
  const auto& over = dac_[dac_index(attr_[ATTR_OVERSCAN])];
  s.overscan = {over[0], over[1], over[2]};
  s.pan = attr_[ATTR_PEL_PANNING];
  s.row_scan = crtc_[CRTC_PRESET_ROW_SCAN] & SCANLINE_MASK;
  s.blink_enabled = (mode_control & MODE_CONTROL_BLINK) != 0;
  s.line_graphics = (mode_control & MODE_CONTROL_LINE_GRAPHICS) != 0;
  s.cursor_start = crtc_[CRTC_CURSOR_START] & SCANLINE_MASK;
  s.cursor_end = crtc_[CRTC_CURSOR_END] & SCANLINE_MASK;
  s.cursor_enabled = (crtc_[CRTC_CURSOR_START] & CURSOR_DISABLE) == 0;
  s.cursor_address = std::uint16_t(crtc_[CRTC_CURSOR_HIGH] << 8 | crtc_[CRTC_CURSOR_LOW]);
  s.start_address = std::uint16_t(crtc_[CRTC_START_HIGH] << 8 | crtc_[CRTC_START_LOW]);
  s.offset = crtc_[CRTC_OFFSET];
  s.max_scan_line = crtc_[CRTC_MAX_SCAN_LINE] & SCANLINE_MASK;
  const DotTiming t = timing();
  s.dots_per_character = std::uint8_t(t.dots_per_character);
  s.dot_clock_hz = t.clock_hz;
  // While plane 2 is open the program may be changing it under the picture, as on a VGA.
  if (font_open_) publish_font();
  s.font = published_font_;
  s.font_generation = font_generation_;
  s.font_a = character_map_offset(character_map_a(seq_[SEQ_CHARACTER_MAP_SELECT]));
  s.font_b = character_map_offset(character_map_b(seq_[SEQ_CHARACTER_MAP_SELECT]));
  return s;
}

}  // namespace pc
