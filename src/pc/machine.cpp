#include "pc/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace pc {
namespace {

// The PC has one physical memory: the colour text buffer at segment 0xB800 and the BIOS data
// area at segment 0x0040 are the parts of it that anything here uses.
std::uint8_t video_ram[VIDEO_MEMORY_BYTES];
std::uint8_t bios_data_area[256];

std::atomic<Machine*> current_machine{nullptr};

constexpr Ticks NEVER = ~Ticks(0);

// What serves interrupt 9 before a program takes it over: the BIOS handler. There is no keyboard
// buffer behind it here, so it takes the byte, acknowledges it and drops it.
void bios_keyboard_handler() {
  const std::uint8_t port_b = inb(SYSTEM_CONTROL_B);
  (void)inb(KEYBOARD_DATA);
  outb(SYSTEM_CONTROL_B, port_b | PORT_B_ACKNOWLEDGE);
  outb(SYSTEM_CONTROL_B, port_b);
  outb(PIC_COMMAND, PIC_END_OF_INTERRUPT);
}

// Set while an interrupt handler runs on this thread. On the real-time clock the handler runs on
// the front end's thread while the program runs on its own: all it may touch is the keyboard
// controller and the interrupt controller (guarded by the interrupt mutex), the vectors and
// memory the program shares atomically. Display state and the clock belong to the CPU thread.
thread_local bool in_interrupt_handler = false;

[[noreturn]] void fatal(const char* what) {
  std::fprintf(stderr, "quillmoor: %s\n", what);
  std::abort();
}

// The services an interrupt handler may use: the keyboard controller's ports and the interrupt
// controller's. The same rule holds on both clocks, so tests on the virtual clock catch a
// handler that would race on the real-time one.
void check_handler_port(std::uint16_t port) {
  if (in_interrupt_handler && port != KEYBOARD_DATA && port != SYSTEM_CONTROL_B &&
      port != PIC_COMMAND) {
    fatal("an interrupt handler used a port other than 0x20, 0x60 and 0x61");
  }
}

void check_not_in_handler(const char* service) {
  if (in_interrupt_handler) {
    std::fprintf(stderr, "quillmoor: an interrupt handler called %s\n", service);
    std::abort();
  }
}

// If the program falls this far behind the wall clock (the process was stopped, the machine was
// busy), the clock is set forward instead of racing through the missed frames.
constexpr auto MAX_LAG = std::chrono::milliseconds(250);

}  // namespace

Machine::Machine(Clock clock, const VgaPowerOn& power_on)
    : clock_(clock),
      vga_(video_ram, bios_data_area, log_),
      power_on_vector9_(bios_keyboard_handler) {
  // One PC at a time: its memory is the process's, and the services find it through the slot.
  Machine* expected = nullptr;
  if (!current_machine.compare_exchange_strong(expected, this)) {
    throw std::logic_error("a second pc::Machine while one exists");
  }
  vga_.power_on(power_on);
  vga_.on_timing_change([this] { follow_dot_clock(); });
  vectors_[9] = power_on_vector9_;
  epoch_ = std::chrono::steady_clock::now();
}

Machine::~Machine() {
  Machine* self = this;
  current_machine.compare_exchange_strong(self, nullptr);
}

Machine& Machine::current() {
  Machine* m = current_machine.load(std::memory_order_relaxed);
  if (!m) fatal("a PC service was called with no pc::Machine");
  return *m;
}

int Machine::run(Program program, int argc, char** argv, char** envp) {
  epoch_ = std::chrono::steady_clock::now() - (wall(now_) - epoch_);
  const int status = program(argc, argv, envp);
  log_.emit("exit", {status});
  return status;
}

void Machine::attach_frames(FrameSink* sink) {
  frames_ = sink;
  std::uint64_t first = frame_of(now_);
  if (retrace_end(first) < now_) ++first;
  edge_frame_ = frames_ ? frames_->next_wanted(first) : NEVER;
  edge_time_ = edge_frame_ == NEVER ? NEVER : retrace_end(edge_frame_);
}

void Machine::schedule_key_byte(Ticks when, std::uint8_t byte) {
  scheduled_.push({when, schedule_order_++, byte});
}

void Machine::deliver_key_byte(std::uint8_t byte) {
  {
    std::lock_guard lock(irq_mutex_);
    interrupt(byte);
    irq_seen_ = true;
  }
  irq_cv_.notify_all();
}

void Machine::deliver_key(Set1Key key, bool down) {
  const KeyBytes k = key_bytes(key, down);
  for (int i = 0; i < k.count; ++i) deliver_key_byte(k.bytes[i]);
}

void Machine::request_stop() {
  {
    std::lock_guard lock(irq_mutex_);
    stop_requested_ = true;
  }
  irq_cv_.notify_all();
}

void Machine::check_stop_request() {
  if (stop_requested_.load(std::memory_order_relaxed)) throw Stopped{"stop requested"};
}

// One keyboard interrupt: the controller holds the byte, IRQ 1 goes in service, and the handler
// that vector 9 names runs. A byte that arrives while IRQ 1 is still in service (a handler that
// never sent its end of interrupt) is lost, as the controller's one-byte buffer is overwritten.
void Machine::interrupt(std::uint8_t byte) {
  if (pic_.irq1_in_service()) {
    ++lost_key_bytes_;
    return;
  }
  kbc_.load(byte);
  pic_.begin_irq1();
  if (clock_ == Clock::virtual_time) log_.emit("key", {byte});
  in_interrupt_handler = true;
  vectors_[9].load()();
  in_interrupt_handler = false;
}

Ticks Machine::next_key_time() const {
  return scheduled_.empty() ? NEVER : scheduled_.top().when;
}

// Ticks pass at tick_rate() = num / den a second: num ticks last den seconds.
std::chrono::steady_clock::time_point Machine::wall(Ticks t) const {
  const Rational rate = timing_.tick_rate();
  const bool before = t < wall_base_;
  const std::uint64_t d = before ? wall_base_ - t : t - wall_base_;
  const std::uint64_t periods = d / rate.num, rest = d % rate.num;
  const auto span = std::chrono::seconds(periods * rate.den) +
                    std::chrono::nanoseconds(rest * rate.den * 1'000'000'000 / rate.num);
  return before ? epoch_ - span : epoch_ + span;
}

Ticks Machine::ticks_at(std::chrono::steady_clock::time_point when) const {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when - epoch_).count();
  if (ns <= 0) return wall_base_;
  const Rational rate = timing_.tick_rate();
  const std::uint64_t per = rate.den * 1'000'000'000;  // nanoseconds of num ticks
  const std::uint64_t u = std::uint64_t(ns);
  return wall_base_ + u / per * rate.num + u % per * rate.num / per;
}

// The VGA's dot clock or character width changed: from now on ticks last as long as the new clock
// makes them.
void Machine::follow_dot_clock() {
  const DotTiming t = vga_.timing();
  if (t == timing_) return;
  epoch_ = wall(now_);
  wall_base_ = now_;
  timing_ = t;
}

void Machine::wait_wall(Ticks target) {
  const auto now = std::chrono::steady_clock::now();
  const auto due = wall(target);
  if (now - due > MAX_LAG) {
    epoch_ += now - due;
    return;
  }
  if (due > now) std::this_thread::sleep_until(due);
}

// Moves machine time to `target`, delivering the scheduled keyboard bytes and reporting the
// frames that fall due on the way, in time order.
void Machine::advance_to(Ticks target) {
  for (;;) {
    const Ticks key = next_key_time();
    const Ticks next = std::min(key, edge_time_);
    if (next > target || next >= stop_time_) break;
    if (clock_ == Clock::real_time) wait_wall(next);
    now_ = std::max(now_, next);
    if (key == next) {
      const std::uint8_t byte = scheduled_.top().byte;
      scheduled_.pop();
      interrupt(byte);
    } else {
      frames_->frame(vga_.snapshot(edge_frame_));
      edge_frame_ = frames_->next_wanted(edge_frame_ + 1);
      edge_time_ = edge_frame_ == NEVER ? NEVER : retrace_end(edge_frame_);
    }
  }
  if (target >= stop_time_) {
    now_ = stop_time_;
    throw Stopped{"frame limit reached"};
  }
  if (clock_ == Clock::real_time) wait_wall(target);
  now_ = std::max(now_, target);
}

std::uint8_t Machine::inb(std::uint16_t port) {
  check_handler_port(port);
  switch (port) {
    case KEYBOARD_DATA:
      return kbc_.read_data();
    case SYSTEM_CONTROL_B:
      return kbc_.read_port_b();
    default:
      return vga_.read(port, now_);
  }
}

void Machine::outb(std::uint16_t port, std::uint8_t value) {
  check_handler_port(port);
  switch (port) {
    case PIC_COMMAND:
      pic_.write_command(value);
      break;
    case SYSTEM_CONTROL_B:
      kbc_.write_port_b(value);
      break;
    default:
      vga_.write(port, value);
      break;
  }
}

void Machine::poll_port(std::uint16_t port, std::uint8_t mask, std::uint8_t want) {
  check_not_in_handler("poll_port");
  check_stop_request();
  if (port != INPUT_STATUS_1) {
    // Any other port changes only through an interrupt: read, and halt between reads.
    while ((inb(port) & mask) != want) halt();
    return;
  }
  // Input Status 1 is a function of the clock: jump to the moment the condition holds.
  for (;;) {
    const bool retrace = in_retrace(now_);
    if ((Vga::input_status(now_) & mask) == want) break;
    const std::uint8_t other = retrace ? 0x00 : 0x09;
    if ((other & mask) != want) {
      halt();  // the condition never holds; wait forever, frame by frame
      continue;
    }
    advance_to(retrace ? retrace_end(frame_of(now_)) : frame_start(frame_of(now_) + 1));
  }
  vga_.reset_flip_flop();
}

void Machine::halt() {
  check_not_in_handler("halt");
  check_stop_request();
  const Ticks edge = frame_start(frame_of(now_) + 1);
  if (clock_ == Clock::virtual_time) {
    advance_to(std::max(now_, std::min(next_key_time(), edge)));
    return;
  }
  bool woke = false;
  {
    std::unique_lock lock(irq_mutex_);
    irq_cv_.wait_until(lock, wall(edge), [this] { return irq_seen_ || stop_requested_; });
    woke = irq_seen_;
    irq_seen_ = false;
  }
  check_stop_request();
  advance_to(woke ? std::clamp(ticks_at(std::chrono::steady_clock::now()), now_, edge) : edge);
}

void Machine::int10(Regs& regs) {
  check_not_in_handler("int10");
  vga_.bios(regs);
}

InterruptHandler Machine::get_vector(std::uint8_t vector) const {
  return vectors_[vector].load();
}

void Machine::set_vector(std::uint8_t vector, InterruptHandler handler) {
  vectors_[vector] = handler;
  if (vector == 9) log_.emit("vector", handler == power_on_vector9_ ? "9 previous" : "9 program");
}

int Machine::print(const char* text) {
  check_not_in_handler("print");
  const std::size_t length = std::strlen(text);
  if (std::fputs(text, stdout_) < 0 || std::fflush(stdout_) != 0) return -1;
  return int(length);
}

// The program's services act on the running machine.
std::uint8_t inb(std::uint16_t port) {
  return Machine::current().inb(port);
}
void outb(std::uint16_t port, std::uint8_t value) {
  Machine::current().outb(port, value);
}
void outw(std::uint16_t port, std::uint16_t value) {
  Machine& m = Machine::current();
  m.outb(port, std::uint8_t(value));
  m.outb(std::uint16_t(port + 1), std::uint8_t(value >> 8));
}
void poll_port(std::uint16_t port, std::uint8_t mask, std::uint8_t want) {
  Machine::current().poll_port(port, mask, want);
}
void halt() {
  Machine::current().halt();
}
void int10(Regs& regs) {
  Machine::current().int10(regs);
}
InterruptHandler get_vector(std::uint8_t vector) {
  return Machine::current().get_vector(vector);
}
void set_vector(std::uint8_t vector, InterruptHandler handler) {
  Machine::current().set_vector(vector, handler);
}
int print(const char* text) {
  return Machine::current().print(text);
}

std::uint8_t* real_address(std::uint16_t segment, std::uint16_t offset) {
  if (segment == 0xB800 && offset < VIDEO_MEMORY_BYTES) return video_ram + offset;
  if (segment == 0x0040 && offset < sizeof bios_data_area) return bios_data_area + offset;
  if (segment == 0xA000) {
    Machine* m = current_machine.load(std::memory_order_relaxed);
    return m ? m->font_window(offset) : nullptr;
  }
  return nullptr;
}

}  // namespace pc
