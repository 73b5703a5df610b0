/*
 * Turns a program's command line into values in the caller's own variables. The builder methods
 * record each option together with a pointer or a handler that holds a reference, and return the
 * table so that calls chain. parse() then walks the words once from left to right and writes
 * through those references, so the variables must outlive the call. What was stored before a
 * refused word stays stored.
 */
#include "common/options.h"

#include <charconv>
#include <cstdio>

#include "art/printable.h"

namespace frontend {

OptionTable::OptionTable(std::string_view program, std::string_view help, Unknown unknown)
    : program_(program), help_(help), unknown_(unknown) {}

OptionTable& OptionTable::add(std::string_view name, Takes takes, Take take, bool* on) {
  options_.push_back({std::string(name), takes, std::move(take), on});
  return *this;
}

OptionTable& OptionTable::flag(std::string_view name, bool& on) {
  return add(name, Takes::nothing, nullptr, &on);
}

OptionTable& OptionTable::value(std::string_view name, Take take) {
  return add(name, Takes::value, std::move(take), nullptr);
}

OptionTable& OptionTable::value(std::string_view name, std::string& out) {
  return value(name, [&out](std::string_view v) -> Refusal {
    // An option given twice keeps its last value, unlike a list, which appends.
    out = v;
    return std::nullopt;
  });
}

OptionTable& OptionTable::list(std::string_view name, std::vector<std::string>& out) {
  return add(
      name, Takes::list,
      [&out](std::string_view v) -> Refusal {
        out.emplace_back(v);
        return std::nullopt;
      },
      nullptr);
}

OptionTable& OptionTable::columns(int& columns) {
  return value("--columns", [&columns](std::string_view v) -> Refusal {
    std::uint64_t n = 0;
    // The range is checked while the number is still 64 bits wide, so the narrowing to int cannot
    // change it: 255 is stored, while 0 and 256 are refused and leave `columns` as it was.
    if (!parse_number(v, n) || n < 1 || n > 255) return bad("bad --columns, want 1-255:", v);
    columns = int(n);
    return std::nullopt;
  });
}

OptionTable& OptionTable::operands(std::vector<std::string>& out) {
  operands_ = &out;
  return *this;
}

OptionTable& OptionTable::after_options(std::vector<std::string>& out) {
  after_options_ = &out;
  return *this;
}

OptionTable& OptionTable::usage(std::string_view line) {
  usage_ = line;
  return *this;
}

const OptionTable::Option* OptionTable::find(std::string_view name) const {
  for (const Option& o : options_) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

int OptionTable::refuse(const std::string& line) const {
  std::fprintf(stderr, "%s: %s\n", program_.c_str(), line.c_str());
  return 2;
}

int OptionTable::refuse_word(std::string_view what, std::string_view word) const {
  if (usage_.empty()) return refuse(bad(what, word));
  return refuse(std::string(what) + " " + quoted(word) + "; " + usage_);
}

std::optional<int> OptionTable::parse(int argc, const char* const* argv) const {
  const bool ignoring = unknown_ == Unknown::ignore;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") {
      std::vector<std::string>* rest = after_options_ ? after_options_ : operands_;
      for (int k = i + 1; k < argc; ++k) {
        if (rest) {
          rest->emplace_back(argv[k]);
        } else if (!ignoring) {
          return refuse_word("unknown option", argv[k]);
        }
      }
      break;
    }
    // Tested before the table, so an option added under one of these names is never reached.
    if (word == "--help" || word == "-h" || word == "--version") {
      const std::string text =
          word == "--version" ? program_ + " " + QUILLMOOR_VERSION + "\n" : help_;
      std::fputs(text.c_str(), stdout);
      // Flushing here brings out a write error while it can still become exit status 1.
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    const Option* option = find(word);
    if (!option) {
      // The length test lets a lone "-" through as an operand, while "-x" counts as an unknown
      // option.
      const bool looks_like_option = word.size() > 1 && word[0] == '-';
      if (!looks_like_option && operands_) {
        operands_->emplace_back(word);
      } else if (!ignoring) {
        return refuse_word("unknown option", word);
      }
      continue;
    }
    switch (option->takes) {
      case Takes::nothing:
        *option->on = true;
        break;
      case Takes::value:
        if (i + 1 >= argc) {
          if (ignoring) break;
          return refuse_word("missing value after", word);
        }
        // The next word is the value whatever it looks like, even "--help"; advancing `i` keeps it
        // from being parsed again.
        if (const Refusal no = option->take(argv[++i])) return refuse(*no);
        break;
      case Takes::list: {
        const int first = i + 1;
        // Only "--" at the start ends the list, so "-x" is taken as a list word. The word that
        // ends it is left for the outer loop.
        while (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
          if (const Refusal no = option->take(argv[++i])) return refuse(*no);
        }
        // With the option at 1, `first` is 2: two words leave `i` at 3, none leaves it at 1.
        if (i < first && !ignoring) return refuse_word("missing value after", word);
        break;
      }
    }
  }
  return std::nullopt;
}

std::string OptionTable::quoted(std::string_view word) {
  std::string out(1, '\'');  // appended: GCC 12 warns falsely about "'" + ... at -O2
  out += art::printable(word);
  out += '\'';
  return out;
}

std::string OptionTable::bad(std::string_view what, std::string_view word) {
  return std::string(what) + " " + quoted(word) + " (see --help)";
}

bool OptionTable::parse_number(std::string_view s, std::uint64_t& out) {
  // Conversion stops at the first non-digit, so "12x" fails the end test although `out` is already
  // 12; use `out` only after true. A sign, a leading space or an overflow fails too.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace frontend
