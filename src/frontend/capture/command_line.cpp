/*
 * Turns the words of the command line into a Request by building a table of options and letting it
 * parse the arguments. Options with a plain value are bound straight to a field of the request;
 * those with a form of their own get a callback that either stores its result or hands back a
 * refusal. The callbacks refer to the caller's Request rather than a copy, and the table lives
 * only as long as the parsing call. Script and frame options append, so repeats add up, while
 * --scale and --to overwrite what an earlier use stored.
 */
#include "capture/command_line.h"

#include <string_view>

#include "common/options.h"
#include "pc/timing.h"

namespace capture {
namespace {

using frontend::OptionTable;

constexpr char USAGE[] =
    "usage: quillmoor-capture [--keys SCRIPT | --keys-file FILE] [--trace FILE] [--screen "
    "N:FILE]...\n"
    "                         [--png N:FILE]... [--scale 1|2] [--max-frames N]\n"
    "                         [--video FILE [--from N] [--to M]] [--open FILE...]\n"
    "                         [--columns N]\n"
    "                         [-- PROGRAM-ARGS...]\n"
    "       quillmoor-capture --help | --version\n"
    "Runs quillmoor on an emulated PC with a virtual clock.\n"
    "  --keys SCRIPT     comma-separated steps: press KEY, release KEY, tap KEY, wait N,\n"
    "                    byte 0xNN; each acts in the middle of the current frame\n"
    "  --keys-file FILE  the same script from a file; line ends separate steps as commas do\n"
    "  --trace FILE      one line per device event: <frame> <event> <values>\n"
    "  --screen N:FILE   display rows 0-25 (4160 bytes) as the screen shows frame N\n"
    "  --png N:FILE      frame N as a 720x400 PNG, as the VGA draws it\n"
    "  --scale 1|2       PNG size: 1 is 720x400 (default); 2 is 1440x1080, the picture in\n"
    "                    the 4:3 shape of the screen it was made for, sharply scaled\n"
    "  --video FILE      frames --from N (default 0) --to M (default: the end of the run),\n"
    "                    both before --max-frames, at 283220/4041 (70.086) a second (8-dot\n"
    "                    text: 125875/1796): .mp4\n"
    "                    (H.264) or .webm (VP9), 1440x1080; .apng or .gif, 720x400, every\n"
    "                    pixel exact; --scale sets the size\n"
    "  --max-frames N    stop a program still running at frame N (default 100000), exit 3\n"
    "  --open FILE...    show these pictures (.ans, .bin, .asc, .txt, .xb, .adf, .idf, .tnd,\n"
    "                    .pcb), folders and packs (.zip, .lha, .7z, .rar) in a file list\n"
    "                    instead of the menu; every word up to the next option is one\n"
    "  --columns N       read files that give no width of their own N columns wide (1-255)\n"
    "Keys: esc tab enter kp-enter home up pgup left right end down pgdn, and grey-home,\n"
    "grey-up, grey-pgup, grey-left, grey-right, grey-end, grey-down, grey-pgdn.\n"
    "Outputs are written whole or not at all (a device or pipe in place); an output that is\n"
    "one of the files read (--open, --keys-file) is refused before anything runs.\n";

// --screen N:FILE and --png N:FILE.
OptionTable::Take frame_output(FrameOutput::Kind kind, Request& request) {
  // The callback runs after this function has returned, so it holds its own copy of kind; request
  // is held by reference and has to outlive the table.
  return [kind, &request](std::string_view value) -> OptionTable::Refusal {
    const std::size_t colon = value.find(':');
    FrameOutput out{kind, 0, ""};
    // The split is at the first colon, so a path may hold colons itself: 12:a:b.png gives frame 12
    // and path a:b.png. A value such as 12: is refused for its empty path, the colon being at 2
    // and the size 3. The test for no colon comes first, so the later ones work on a real
    // position.
    if (colon == std::string_view::npos ||
        !OptionTable::parse_number(value.substr(0, colon), out.frame) ||
        colon + 1 == value.size()) {
      return OptionTable::bad(kind == FrameOutput::Kind::png ? "bad --png value, want N:FILE:"
                                                             : "bad --screen value, want N:FILE:",
                              value);
    }
    out.path = std::string(value.substr(colon + 1));
    request.frame_outputs.push_back(std::move(out));
    return std::nullopt;
  };
}

OptionTable::Take key_script(bool from_file, Request& request) {
  return [from_file, &request](std::string_view value) -> OptionTable::Refusal {
    // The text is only recorded, with from_file telling a script from a path; no file is opened
    // and no step is checked at this point.
    request.keys.push_back({from_file, std::string(value)});
    return std::nullopt;
  };
}

}  // namespace

// Fields are filled as options are taken, so when a status comes back the request may be half
// filled and should not be run.
std::optional<int> parse_command_line(int argc, const char* const* argv, Request& request) {
  VideoRequest& video = request.video;
  OptionTable options("quillmoor-capture", USAGE, OptionTable::Unknown::refuse);
  options.value("--keys", key_script(false, request))
      .value("--keys-file", key_script(true, request))
      .value("--trace", request.trace_path)
      .value("--screen", frame_output(FrameOutput::Kind::screen, request))
      .value("--png", frame_output(FrameOutput::Kind::png, request))
      .value("--scale",
             [&](std::string_view v) -> OptionTable::Refusal {
               // The value is compared as text, not as a number, so 02 is refused as well as 3.
               if (v != "1" && v != "2") return OptionTable::bad("bad --scale, want 1 or 2:", v);
               request.scale = v == "1" ? 1 : 2;
               return std::nullopt;
             })
      .list("--open", request.open_paths)
      .columns(request.file_options.columns)
      .value("--video", video.path)
      .number("--from", video.from, pc::LAST_FRAME)
      .value("--to",
             [&](std::string_view v) -> OptionTable::Refusal {
               // Parsed into a local first, so a refused value leaves video.to as it was.
               // pc::LAST_FRAME itself is accepted; one more is refused.
               std::uint64_t frame = 0;
               if (!OptionTable::parse_number(v, frame) || frame > pc::LAST_FRAME) {
                 return OptionTable::bad("bad number", v);
               }
               video.to = frame;
               return std::nullopt;
             })
      .number("--max-frames", request.max_frames, pc::LAST_FRAME)
      .after_options(request.program_args);
  return options.parse(argc, argv);
}

}  // namespace capture
