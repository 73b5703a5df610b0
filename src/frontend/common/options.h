// Every binary's command line, through one small table: the binary names its options and what
// each takes, and the table parses the words in order. --help (or -h) and --version are every
// binary's and print on standard output; "--" ends the options.
//
//   std::vector<std::string> files;
//   frontend::OptionTable options("quillmoor", HELP, frontend::OptionTable::Unknown::ignore);
//   options.value("--frame-log", frame_log).operands(files);
//   if (const auto status = options.parse(argc, argv)) return *status;
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

class OptionTable {
 public:
  // What becomes of a word that is no option of the table.
  enum class Unknown {
    ignore,  // skipped, as the 1997 program skips what it does not know (quillmoor, quillmoor-term)
    refuse,  // one line on standard error, exit 2 (the tools)
  };
  // What an option's handler says of its value: nothing when it takes it, else the line that
  // refuses it, printed after "program: " (exit 2). bad() makes the usual one.
  using Refusal = std::optional<std::string>;
  using Take = std::function<Refusal(std::string_view value)>;

  // `help` is printed whole for --help; --version prints "program VERSION".
  OptionTable(std::string_view program, std::string_view help, Unknown unknown);

  // --name: sets `on`.
  OptionTable& flag(std::string_view name, bool& on);
  // --name VALUE: `take` checks and keeps the value. Without a value it is refused ("missing
  // value after"), or skipped when unknown words are.
  OptionTable& value(std::string_view name, Take take);
  OptionTable& value(std::string_view name, std::string& out);
  // --name N: a whole number from 0 to `max` ("bad number" else).
  template <std::unsigned_integral T>
  OptionTable& number(std::string_view name, T& out, T max) {
    return value(name, [&out, max](std::string_view v) -> Refusal {
      std::uint64_t n = 0;
      if (!parse_number(v, n) || n > max) return bad("bad number", v);
      out = T(n);
      return std::nullopt;
    });
  }
  // --columns N (1 to 255): the width of files that give none, for every viewer binary.
  OptionTable& columns(int& columns);
  // --name WORD...: every word up to the next that starts with "--", at least one; the option
  // may come again, adding more.
  OptionTable& list(std::string_view name, std::vector<std::string>& out);
  // Words that are no option (a lone "-" among them), and every word after "--". Without it, such
  // a word is an unknown option.
  OptionTable& operands(std::vector<std::string>& out);
  // Every word after "--", instead of the operands.
  OptionTable& after_options(std::vector<std::string>& out);
  // A one-line usage that follows the word in a refusal of an unknown option or a missing value,
  // in place of "(see --help)".
  OptionTable& usage(std::string_view line);

  // Parses argv[1] on. Nothing: go on and run. A status: exit with it, --help or --version
  // having been printed (0; 1 when standard output failed) or a word refused (2).
  std::optional<int> parse(int argc, const char* const* argv) const;

  // `what 'word' (see --help)`, the word quoted with its control bytes shown as \xNN.
  static std::string bad(std::string_view what, std::string_view word);
  // A word in quotes, printable.
  static std::string quoted(std::string_view word);
  // A whole decimal number, all of `s`.
  static bool parse_number(std::string_view s, std::uint64_t& out);

 private:
  enum class Takes { nothing, value, list };
  struct Option {
    std::string name;
    Takes takes;
    Take take;  // the value, or each word of a list
    bool* on = nullptr;
  };
  OptionTable& add(std::string_view name, Takes takes, Take take, bool* on);
  const Option* find(std::string_view name) const;
  int refuse(const std::string& line) const;
  int refuse_word(std::string_view what, std::string_view word) const;

  std::string program_;
  std::string help_;
  std::string usage_;
  Unknown unknown_;
  std::vector<Option> options_;
  std::vector<std::string>* operands_ = nullptr;
  std::vector<std::string>* after_options_ = nullptr;
};

}  // namespace frontend
