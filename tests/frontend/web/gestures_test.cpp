// The page's gestures against the real program on the virtual clock, with the page's keys wired
// as the page wires them: what a tap, a hold, a click on a label, a scroll and a close do.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/opened_files.h"
#include "content/content.h"
#include "content/images.h"
#include "pc/machine.h"
#include "shell/main.h"
#include "web/labels.h"
#include "web/page_keys.h"

namespace {

using Action = std::function<void(web::Gestures&)>;

// One run of the program to a frame limit, the gestures given at chosen edges, every frame kept.
class PageRun : public pc::FrameSink {
 public:
  explicit PageRun(const frontend::OpenedFiles* files = nullptr) : files_(files) {}

  // `action` is given during the frame that ends at edge `frame`.
  PageRun& at(std::uint64_t frame, Action action) {
    actions_.emplace(frame, std::move(action));
    return *this;
  }

  // Returns whether the program was still running at frame `last`.
  bool run(std::uint64_t last) {
    pc::Machine machine(pc::Clock::virtual_time);
    std::FILE* out = std::tmpfile();
    machine.set_stdout(out);
    machine.set_frame_limit(last + 1);
    web::PageKeys keys(machine);
    keys_ = &keys;
    machine.attach_frames(this);
    if (files_) {
      files_->install();
    } else {
      frontend::OpenedFiles::uninstall();
    }
    char name[] = "quillmoor";
    char* argv[] = {name, nullptr};
    char* envp[] = {nullptr};
    bool running = false;
    try {
      machine.run(quillmoor::program_start, 1, argv, envp);
    } catch (const pc::Stopped&) {
      running = true;
    }
    machine.attach_frames(nullptr);
    keys_ = nullptr;
    frontend::OpenedFiles::uninstall();
    std::fclose(out);
    return running;
  }

  std::uint64_t next_wanted(std::uint64_t frame) const override { return frame; }
  void frame(const pc::Snapshot& s) override {
    for (auto [it, end] = actions_.equal_range(s.frame); it != end; ++it) {
      it->second(keys_->gestures());
    }
    keys_->frame_edge(s);
    frames.push_back(s);
    idle.push_back(keys_->idle());
  }

  // The item under the bar in each frame, -1 where no bar screen shows.
  int selected(std::size_t frame) const {
    const auto screen = web::BarScreen::of(frames.at(frame));
    return screen ? screen->selected() : -1;
  }
  // The frames at which the bar moved on its screen, with the item it moved to.
  std::vector<std::pair<std::size_t, int>> moves(std::size_t from = 0) const {
    std::vector<std::pair<std::size_t, int>> out;
    for (std::size_t f = from + 1; f < frames.size(); ++f) {
      const int before = selected(f - 1), now = selected(f);
      if (before >= 0 && now >= 0 && now != before) out.emplace_back(f, now);
    }
    return out;
  }

  std::vector<pc::Snapshot> frames;
  std::vector<bool> idle;

 private:
  const frontend::OpenedFiles* files_;
  std::multimap<std::uint64_t, Action> actions_;
  web::PageKeys* keys_ = nullptr;
};

// Whether `s` shows rows [top, top + 25) of `image` (characters; rows past its end blank).
bool shows_rows(const pc::Snapshot& s, const quillmoor::Cell* image, int rows, int top) {
  for (int r = 0; r < pc::TEXT_ROWS; ++r) {
    for (int c = 0; c < pc::TEXT_COLUMNS; ++c) {
      const std::uint8_t ch = s.cells[std::size_t(r * pc::TEXT_COLUMNS + c) * 2];
      const int at = top + r;
      const std::uint8_t want = at < rows ? image[at * pc::TEXT_COLUMNS + c].ch : ' ';
      if (ch != want && !(at >= rows && ch == 0)) return false;
    }
  }
  return true;
}

bool shows_page(const pc::Snapshot& s, int entry) {
  const quillmoor::PageEntry& e = quillmoor::page_table[entry];
  return s.row_scan == 0 && shows_rows(s, e.image, e.rows, 0);
}

// The tutorial's scroll position in half rows, or -1.
int tutorial_halves(const pc::Snapshot& s) {
  for (int top = 0; top + pc::TEXT_ROWS <= 217; ++top) {
    if (shows_rows(s, quillmoor::tutorial_image, 217, top)) return 2 * top + (s.row_scan == 8);
  }
  return -1;
}

// The middle cell of an entry's label.
std::pair<int, int> label_cell(int entry) {
  const quillmoor::PageEntry& e = quillmoor::page_table[entry];
  return {e.col + e.width / 2, e.row};
}

Action pad_down(pc::Set1Key k) {
  return [k](web::Gestures& g) { g.pad_down(k); };
}
Action pad_up(pc::Set1Key k) {
  return [k](web::Gestures& g) { g.pad_up(k); };
}
Action open_entry(int entry) {
  return [entry](web::Gestures& g) {
    const auto [col, row] = label_cell(entry);
    g.open_at(col, row);
  };
}

constexpr auto RIGHT = pc::keys::grey_right, DOWN = pc::keys::grey_down;
constexpr auto ENTER = pc::keys::enter, ESC = pc::keys::esc;
// The menu reads the keys from frame 2 on; the gestures start well after.
constexpr std::uint64_t T = 20;

TEST(PadTap, OneMoveHoweverLongTheFingerRests) {
  // Frames the finger rests: under one, about 50, 150 and 250 ms.
  for (const int rest : {0, 4, 11, 18}) {
    PageRun run;
    run.at(T, pad_down(RIGHT)).at(T + rest, pad_up(RIGHT));
    ASSERT_TRUE(run.run(T + 80));
    const auto moves = run.moves();
    ASSERT_EQ(moves.size(), 1u) << rest;
    EXPECT_EQ(moves[0], (std::pair<std::size_t, int>{T + 1, 1})) << "the next pass moves the bar";
    EXPECT_TRUE(run.idle.back());
  }
}

TEST(PadTap, ATapInAHoldOffIsNotLost) {
  // The second tap comes 3 frames after the first move, within the menu's hold-off of 7: it is
  // held until the hold-off is over, so it moves the bar too, 8 frames after the first.
  PageRun run;
  run.at(T, pad_down(RIGHT)).at(T + 1, pad_up(RIGHT));
  run.at(T + 4, pad_down(RIGHT)).at(T + 5, pad_up(RIGHT));
  ASSERT_TRUE(run.run(T + 60));
  const std::vector<std::pair<std::size_t, int>> want{{T + 1, 1}, {T + 9, 2}};
  EXPECT_EQ(run.moves(), want);
}

TEST(PadHold, AFingerThatStaysHoldsTheKey) {
  // Down to halcyon, then a second on Right: one move at once, the next once the touch is a hold,
  // then one every 8 frames, as the keyboard's held key, to kestrel at the row's end.
  PageRun run;
  run.at(T, pad_down(DOWN)).at(T + 2, pad_up(DOWN));
  const std::uint64_t hold = T + 20;
  run.at(hold, pad_down(RIGHT)).at(hold + 70, pad_up(RIGHT));
  ASSERT_TRUE(run.run(hold + 120));
  const auto moves = run.moves(hold);
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[0], (std::pair<std::size_t, int>{hold + 1, 5}));
  EXPECT_EQ(moves[1].second, 6);
  EXPECT_GE(moves[1].first, hold + web::Gestures::HOLD_FRAMES);
  EXPECT_LE(moves[1].first, hold + web::Gestures::HOLD_FRAMES + 2);
  EXPECT_EQ(moves[2], (std::pair<std::size_t, int>{moves[1].first + 8, 7}));
  EXPECT_EQ(moves[3], (std::pair<std::size_t, int>{moves[1].first + 16, 8}));
  EXPECT_TRUE(run.idle.back());
}

TEST(PadEnter, OpensWhenTheFingerLifts) {
  PageRun run;
  run.at(T, pad_down(ENTER)).at(T + 40, pad_up(ENTER));
  ASSERT_TRUE(run.run(T + 60));
  for (std::uint64_t f = T; f <= T + 40; ++f) ASSERT_EQ(run.selected(f), 0) << f;
  EXPECT_TRUE(shows_page(run.frames.back(), 0));
}

TEST(PadEnter, ATapRightAfterAMoveStillOpens) {
  PageRun run;
  run.at(T, pad_down(RIGHT)).at(T + 1, pad_up(RIGHT));
  run.at(T + 3, pad_down(ENTER)).at(T + 4, pad_up(ENTER));
  ASSERT_TRUE(run.run(T + 40));
  EXPECT_TRUE(shows_page(run.frames.back(), 1));
}

TEST(OpenLabel, EveryLabelOpensItsPage) {
  // From two places: the first entry, and ember at the far end.
  for (const int from : {0, 12}) {
    for (int entry = 0; entry < quillmoor::PAGE_COUNT; ++entry) {
      PageRun run;
      if (from == 12)
        run.at(T - 10, pad_down(pc::keys::grey_end)).at(T - 9, pad_up(pc::keys::grey_end));
      run.at(T, open_entry(entry));
      ASSERT_TRUE(run.run(T + 90));
      ASSERT_EQ(run.selected(T), from);
      EXPECT_TRUE(shows_page(run.frames.back(), entry)) << from << " to " << entry;
      EXPECT_TRUE(run.idle.back());
    }
  }
}

TEST(OpenLabel, AsFastAsTheProgramReadsTheKeys) {
  // Ozone from the first entry is three moves (down, right, right): each after the hold-off of
  // the one before, then Enter, held until the program has read it.
  PageRun run;
  run.at(T, open_entry(6));
  ASSERT_TRUE(run.run(T + 60));
  const std::vector<std::pair<std::size_t, int>> want{{T + 1, 4}, {T + 9, 5}, {T + 17, 6}};
  EXPECT_EQ(run.moves(), want);
  std::size_t opened = 0;
  while (opened < run.frames.size() && !shows_page(run.frames[opened], 6)) ++opened;
  EXPECT_LE(opened, T + 17 + 1 + web::Gestures::PRESS_FRAMES + 2);
  EXPECT_GT(opened, T + 17 + web::Gestures::PRESS_FRAMES);
}

TEST(OpenLabel, OffTheLabelsOrOnAPageNothingHappens) {
  struct Case {
    const char* what;
    int col, row;
  };
  const Case cases[] = {
      {"left of the labels", 5, 0},
      {"right of the last label on its row", 60, 1},
      {"below the labels", 30, 10},
      {"off the screen", 90, 40},
  };
  for (const Case& c : cases) {
    PageRun run;
    run.at(T, [c](web::Gestures& g) { g.open_at(c.col, c.row); });
    ASSERT_TRUE(run.run(T + 40));
    EXPECT_TRUE(run.moves().empty()) << c.what;
    EXPECT_EQ(run.selected(T + 40), 0) << c.what;
    EXPECT_TRUE(run.idle[T + 1]) << c.what;
  }
  // On a page a click is no key: the page stays open.
  PageRun run;
  run.at(T, open_entry(1)).at(T + 40, open_entry(2));
  ASSERT_TRUE(run.run(T + 80));
  EXPECT_TRUE(shows_page(run.frames.back(), 1));
}

// The tutorial opened, then scrolled.
PageRun& tutorial(PageRun& run) {
  return run.at(T, open_entry(2));
}
constexpr std::uint64_t OPEN = T + 40;  // the tutorial is open by then

TEST(Scroll, HalfRowsAsAsked) {
  struct Case {
    const char* what;
    std::vector<int> steps;  // given on successive frames
    int halves;              // the position after
  };
  const Case cases[] = {
      {"down, one wheel notch", {9}, 9},
      {"down in small moves of a finger", {1, 1, 2, 0, 3, 1}, 8},
      {"down, then back up", {12, -5}, 7},
      {"past the top: it stops there", {4, -20}, 0},
      {"more than a screenful at once: a screenful", {200}, 50},
  };
  for (const Case& c : cases) {
    PageRun run;
    tutorial(run);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const int n = c.steps[i];
      run.at(OPEN + i, [n](web::Gestures& g) { g.scroll(n); });
    }
    ASSERT_TRUE(run.run(OPEN + 120));
    ASSERT_EQ(tutorial_halves(run.frames[OPEN]), 0) << c.what;
    EXPECT_EQ(tutorial_halves(run.frames.back()), c.halves) << c.what;
    EXPECT_TRUE(run.idle.back()) << c.what;
  }
}

TEST(Scroll, AFlingIsAScreenful) {
  PageRun run;
  tutorial(run).at(OPEN, [](web::Gestures& g) { g.fling(true); });
  run.at(OPEN + 80, [](web::Gestures& g) { g.fling(false); });
  ASSERT_TRUE(run.run(OPEN + 160));
  EXPECT_EQ(tutorial_halves(run.frames[OPEN + 79]), 50);
  EXPECT_EQ(tutorial_halves(run.frames.back()), 0);
}

TEST(Scroll, NotOnTheMenu) {
  PageRun run;
  run.at(T, [](web::Gestures& g) { g.scroll(10); }).at(T + 20, [](web::Gestures& g) {
    g.fling(true);
  });
  ASSERT_TRUE(run.run(T + 60));
  EXPECT_TRUE(run.moves().empty());
  EXPECT_TRUE(run.idle.back());
}

TEST(ClosePage, ClosesAPageAndNeverEndsTheProgram) {
  PageRun run;
  run.at(T, open_entry(1)).at(T + 40, [](web::Gestures& g) { g.close_page(); });
  run.at(T + 80, [](web::Gestures& g) { g.close_page(); });
  ASSERT_TRUE(run.run(T + 140)) << "the second close, on the menu, must not quit";
  EXPECT_TRUE(shows_page(run.frames[T + 40], 1));
  EXPECT_EQ(run.selected(T + 79), 1);
  EXPECT_EQ(run.selected(T + 140), 1);
}

TEST(ClosePage, WaitsForAPageMoveToEnd) {
  // End on the tutorial runs a few hundred frames reading no key; the close holds Esc through it.
  PageRun run;
  tutorial(run).at(OPEN, [](web::Gestures& g) { g.fling(true); });
  run.at(OPEN + 3, [](web::Gestures& g) { g.close_page(); });
  ASSERT_TRUE(run.run(OPEN + 120));
  EXPECT_EQ(run.selected(OPEN + 120), 2);
}

// Files for the list: a one-row text each, its name in it.
std::unique_ptr<frontend::OpenedFiles> text_files(int count) {
  std::vector<frontend::FileSource> files;
  for (int i = 0; i < count; ++i) {
    const std::string name = "file" + std::to_string(i) + ".txt";
    const std::string text = "this is " + name + "\r\n";
    files.emplace_back(name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  return std::make_unique<frontend::OpenedFiles>(files);
}

std::string first_row(const pc::Snapshot& s) {
  std::string row;
  for (int c = 0; c < pc::TEXT_COLUMNS; ++c) row += char(s.cells[std::size_t(c) * 2]);
  return row.substr(0, row.find_last_not_of(std::string(" \0", 2)) + 1);
}

TEST(OpenLabel, OnTheFileList) {
  struct Case {
    const char* what;
    int files;
    bool to_end;  // End first: the list scrolls to its last files
    int file;     // the label clicked, as the screen shows it
  };
  const Case cases[] = {
      {"the third of three", 3, false, 2},
      {"the first, from the last", 3, true, 0},
      {"in a scrolled list", 20, true, 10},
      {"the last of a scrolled list", 20, false, 12},
  };
  for (const Case& c : cases) {
    const auto files = text_files(c.files);
    PageRun run(files.get());
    if (c.to_end)
      run.at(T - 10, pad_down(pc::keys::grey_end)).at(T - 9, pad_up(pc::keys::grey_end));
    run.at(T, [&run, c](web::Gestures& g) {
      const auto screen = web::BarScreen::of(run.frames.back());
      ASSERT_TRUE(screen) << c.what;
      const web::Label& l = screen->labels().at(std::size_t(c.file - screen->first()));
      g.open_at(l.col + 1, l.row);
    });
    ASSERT_TRUE(run.run(T + 200));
    EXPECT_EQ(first_row(run.frames.back()), "this is file" + std::to_string(c.file) + ".txt")
        << c.what;
  }
}

TEST(BarScreen, TheListsLabelsAreTheOnesOnTheScreen) {
  // Read while the program runs: the file table is the program's only then.
  const auto files = text_files(20);
  PageRun run(files.get());
  std::optional<web::BarScreen> top, end;
  run.at(T, [&](web::Gestures& g) {
    top = web::BarScreen::of(run.frames.back());
    g.pad_down(pc::keys::grey_end);
    g.pad_up(pc::keys::grey_end);
  });
  run.at(T + 20, [&](web::Gestures&) { end = web::BarScreen::of(run.frames.back()); });
  ASSERT_TRUE(run.run(T + 30));
  ASSERT_TRUE(top);
  EXPECT_EQ(top->first(), 0);
  EXPECT_EQ(top->labels().size(), 13u);
  EXPECT_EQ(top->selected(), 0);
  EXPECT_EQ(top->labels()[0], (web::Label{1, 12, 11}));  // " file0.txt "
  EXPECT_EQ(top->labels()[12], (web::Label{13, 12, 12}));
  ASSERT_TRUE(end);
  EXPECT_EQ(end->first(), 7);
  EXPECT_EQ(end->labels().size(), 13u);
  EXPECT_EQ(end->selected(), 19);
  EXPECT_EQ(end->item_at(13, 13), 19);
  EXPECT_EQ(end->item_at(13, 1), 7);
  EXPECT_EQ(end->item_at(13, 14), std::nullopt);
  EXPECT_EQ(end->item_at(11, 5), std::nullopt);
}

}  // namespace
