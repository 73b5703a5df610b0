// The option table: each kind of option, "--", operands, unknown words taken as each binary takes
// them, and what --help and --version print.
#include "common/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using frontend::OptionTable;

// What one parse saw and said.
struct Parsed {
  // Empty when the parse lets the program go on, 0 after --help or --version, 2 after a refusal.
  std::optional<int> status;
  std::string out, err;
  bool flag = false;
  // Starts as a word no test passes, so a --value that was never read shows up as "unset".
  std::string value = "unset";
  std::uint64_t number = 0;
  std::vector<std::string> list, operands, after;
};

// Builds a fresh table for each call, so no parse sees what another left. `words` is taken by
// value: the program name goes into the copy, and a caller can parse the same case twice.
Parsed parse(std::vector<std::string> words, OptionTable::Unknown unknown, bool with_operands,
             bool with_after = false, const std::string& usage = "") {
  Parsed p;
  OptionTable table("tool", "usage: tool [--flag]\n", unknown);
  // The table is given p's own fields and fills them during parse(), so p is declared before it
  // and outlives it.
  table.flag("--flag", p.flag)
      .value("--value", p.value)
      .number("--number", p.number, std::uint64_t{99})
      .value("--even",
             [](std::string_view v) -> OptionTable::Refusal {
               // A handler refuses by returning a message: "abc" has 3 characters and gives "odd
               // 'abc'", while "ab" returns nullopt and is taken.
               if (v.size() % 2) return OptionTable::bad("odd", v);
               return std::nullopt;
             })
      .list("--list", p.list);
  if (with_operands) table.operands(p.operands);
  if (with_after) table.after_options(p.after);
  if (!usage.empty()) table.usage(usage);
  // Stands where main's argv[0] would. It must go in before the pointers below are taken, since an
  // insert may move the strings.
  words.insert(words.begin(), "tool");
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  // Both streams are captured around the parse alone and read back right after it, so that a
  // failed check's own output never lands in p.out or p.err.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  p.status = table.parse(int(argv.size()), argv.data());
  p.out = testing::internal::GetCapturedStdout();
  p.err = testing::internal::GetCapturedStderr();
  return p;
}

constexpr auto REFUSE = OptionTable::Unknown::refuse;
constexpr auto IGNORE = OptionTable::Unknown::ignore;

TEST(OptionTable, TakesEachKindOfOptionInOrder) {
  // --number takes one word, so "b" after "42" is an operand again, and so is a lone "-".
  const Parsed p = parse({"a", "--flag", "--value", "v", "--list", "x", "y", "--number", "42", "b",
                          "-", "--list", "z"},
                         REFUSE, true);
  EXPECT_EQ(p.status, std::nullopt) << p.err;
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.value, "v");
  EXPECT_EQ(p.number, 42u);
  // A list runs to the next word that starts with "--", and the option may come again.
  EXPECT_EQ(p.list, (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(p.operands, (std::vector<std::string>{"a", "b", "-"}));
  EXPECT_EQ(p.err, "");
}

TEST(OptionTable, DoubleDashEndsTheOptions) {
  // Before "--", --help would print the usage and end with status 0; behind it, it is a plain
  // word.
  const std::vector<std::string> words = {"--flag", "--", "--value", "--help", "x"};
  const Parsed operands = parse(words, REFUSE, true);
  EXPECT_EQ(operands.status, std::nullopt) << operands.err;
  EXPECT_EQ(operands.operands, (std::vector<std::string>{"--value", "--help", "x"}));
  EXPECT_EQ(operands.value, "unset");
  // With both places registered, the words behind "--" go to `after` and none to the operands.
  const Parsed after = parse(words, REFUSE, true, true);
  EXPECT_EQ(after.operands, std::vector<std::string>{});
  EXPECT_EQ(after.after, (std::vector<std::string>{"--value", "--help", "x"}));
}

TEST(OptionTable, RefusesInOneLineOrIgnoresAsTheBinaryDoes) {
  struct Case {
    std::vector<std::string> words;
    bool operands;
    std::string refusal;  // the line on stderr when refusing; "" when taken
    // Left empty, the refusal ends in "(see --help)"; otherwise this text takes that place.
    std::string usage = "";
  };
  const Case cases[] = {
      {{"--bogus"}, true, "tool: unknown option '--bogus' (see --help)\n"},
      {{"-x"}, true, "tool: unknown option '-x' (see --help)\n"},
      // Without operands, a word that is no option is refused as an option would be.
      {{"file"}, false, "tool: unknown option 'file' (see --help)\n"},
      {{"--", "file"}, false, "tool: unknown option 'file' (see --help)\n"},
      {{"--value"}, true, "tool: missing value after '--value' (see --help)\n"},
      {{"--list"}, true, "tool: missing value after '--list' (see --help)\n"},
      {{"--list", "--flag"}, true, "tool: missing value after '--list' (see --help)\n"},
      // A control byte in the word stays on the one line, shown as \xNN.
      {{"--b\x1b[2Jad\n"}, true, "tool: unknown option '--b\\x1b[2Jad\\x0a' (see --help)\n"},
      {{"--bogus"}, true, "tool: unknown option '--bogus'; usage: tool x\n", "usage: tool x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    const Parsed refused = parse(c.words, REFUSE, c.operands, false, c.usage);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, c.refusal);
    EXPECT_EQ(refused.out, "");
    // The same words pass here, even an option lacking its value: only a value that is there and
    // bad is refused under IGNORE.
    const Parsed ignored = parse(c.words, IGNORE, c.operands, false, c.usage);
    EXPECT_EQ(ignored.status, std::nullopt);
    EXPECT_EQ(ignored.err, "");
  }
  // What follows an ignored option is still read: it takes no value.
  const Parsed p = parse({"--bogus", "file", "--flag"}, IGNORE, true);
  EXPECT_EQ(p.operands, std::vector<std::string>{"file"});
  EXPECT_TRUE(p.flag);
}

TEST(OptionTable, ABadValueIsRefusedEvenWhereUnknownWordsAreIgnored) {
  for (const auto unknown : {REFUSE, IGNORE}) {
    struct Case {
      std::vector<std::string> words;
      std::string refusal;
    };
    // The limit is 99, so 100 is the first number too large. The empty word counts as a value
    // given: it is a bad number, not a missing one.
    const Case cases[] = {
        {{"--number", "100"}, "tool: bad number '100' (see --help)\n"},
        {{"--number", "-1"}, "tool: bad number '-1' (see --help)\n"},
        {{"--number", "4 2"}, "tool: bad number '4 2' (see --help)\n"},
        {{"--number", ""}, "tool: bad number '' (see --help)\n"},
        {{"--even", "abc"}, "tool: odd 'abc' (see --help)\n"},
    };
    for (const Case& c : cases) {
      const Parsed p = parse(c.words, unknown, true);
      EXPECT_EQ(p.status, 2) << c.words[1];
      EXPECT_EQ(p.err, c.refusal);
    }
    // The limit itself is still taken.
    const Parsed edge = parse({"--number", "99", "--even", "ab"}, unknown, true);
    EXPECT_EQ(edge.status, std::nullopt) << edge.err;
    EXPECT_EQ(edge.number, 99u);
  }
}

TEST(OptionTable, HelpAndVersionPrintAndEndTheParse) {
  for (const char* help : {"--help", "-h"}) {
    // --bogus would give status 2 if it were reached, so status 0 shows that the parse stopped at
    // the help option.
    const Parsed p = parse({"--flag", help, "--bogus"}, REFUSE, false);
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.out, "usage: tool [--flag]\n");
    EXPECT_EQ(p.err, "");
  }
  // Recognised even where unknown words are ignored, so it is not skipped as one of them.
  const Parsed v = parse({"--version"}, IGNORE, false);
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "tool " QUILLMOOR_VERSION "\n");
  // Words before it are read first: a refused one ends the parse there.
  EXPECT_EQ(parse({"--bogus", "--help"}, REFUSE, false).status, 2);
}

}  // namespace
