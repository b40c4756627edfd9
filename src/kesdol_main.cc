// kesdol: ranks a bulletin board's users and writes the board's top-users bulletins. Without
// arguments it does its run, in the current directory, from its "kesdol.cfg"; -C takes it to the
// board's folder first, --check tells what a run would do, and the others only tell about it,
// and touch no file and draw no console.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configuration/output_requests.h"
#include "platform/descriptor.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "run/run_driver.h"
#include "text/text.h"

namespace {

constexpr const char* kUsage =
    "Usage: kesdol [-C DIR] [--check] [--template TEMPLATE OUTPUT]...\n"
    "              [--json OUTPUT [--json-rows N] [--json-days N]...]\n"
    "              [--history DIR [--history-days N]]\n"
    "       kesdol --help | --version\n"
    "\n"
    "kesdol ranks a bulletin board's users by calls, uploads, downloads and messages\n"
    "and writes the board's top-users bulletins, a MONO and an ANSI one. It works in\n"
    "the current directory, from the ten settings of kesdol.cfg there, and shows its\n"
    "progress on the console.\n"
    "\n"
    "  -C, --directory DIR  work in DIR, the board's folder, instead\n"
    "      --check          tell what a run would do, writing and removing nothing\n"
    "      --template TEMPLATE OUTPUT\n"
    "                       also write OUTPUT from TEMPLATE, the sysop's own art\n"
    "                       with placeholders, as kesdol-templates(5) tells\n"
    "      --json OUTPUT    also write the top tables as one JSON document\n"
    "      --json-rows N    put N entries a category in it, 1 to 99 (12)\n"
    "      --json-days N    put the tables of the last N days in it too (with\n"
    "                       --history; once for each period)\n"
    "      --history DIR    keep a snapshot of the users' counts in DIR each run\n"
    "      --history-days N keep the snapshots of N days, 1 to 36500 (396)\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "Exit status: 0 when the bulletins and outputs are written (or the check\n"
    "passes), 1 when the run fails (the reason on standard error), 2 for an\n"
    "argument it does not know.\n"
    "\n";

// Where the rest is told: the manual pages, which the Windows archive holds as HTML pages beside
// kesdol.exe.
#ifdef _WIN32
constexpr const char* kManualPages =
    "kesdol.1.html tells the rest, kesdol.cfg.5.html the settings: the manual\n"
    "pages, beside kesdol.exe, for a web browser.\n";
#else
constexpr const char* kManualPages = "man kesdol tells the rest, man kesdol.cfg the settings.\n";
#endif

// A usage error: the reason on standard error, and the exit status 2.
int UsageError(std::string_view reason) {
  std::string line = "kesdol: ";
  line.append(kesdol::MaskReasonControls(reason)).append("; kesdol --help tells how to use it\n");
  kesdol::WriteLines(kesdol::StandardError(), line);
  return 2;
}

// Appended to the opening quote: g++ 12 takes an insertion before the text for an overlapping
// copy (a false -Wrestrict).
std::string Quoted(std::string_view text) {
  std::string quoted("\"");
  return quoted.append(text).append("\"");
}

// The number an option gives, 1 to `most` of `unit` ("rows", "days"), or the reason it is none.
struct OptionNumber {
  int value = 0;
  std::string fault;
};
OptionNumber NumberOf(std::string_view option, std::optional<std::string_view> number, int most,
                      std::string_view unit) {
  if (!number) return {0, std::string(option) + " needs a number of " + std::string(unit)};
  int value = 0;
  const auto [end, error] = std::from_chars(number->data(), number->data() + number->size(), value);
  if (error != std::errc() || end != number->data() + number->size() || value < 1 || value > most) {
    return {0, std::string(option) + " takes 1 to " + std::to_string(most) + " " +
                   std::string(unit) + ", not " + Quoted(*number)};
  }
  return {value, ""};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (!arguments.empty()) {
    const bool help = arguments[0] == "--help" || arguments[0] == "-h";
    if (help || arguments[0] == "--version" || arguments[0] == "-V") {
      // Known but not alone: the first argument after it is the one not known.
      if (arguments.size() > 1) return UsageError("unknown argument " + Quoted(arguments[1]));
      kesdol::WriteLines(kesdol::StandardOutput(),
                         help ? std::string(kUsage) + kManualPages : "kesdol 1.0\n");
      return 0;
    }
  }
  // The folders of -C are entered in their order, as make and git enter them, each from the one
  // before, and only once every argument is known.
  std::vector<std::string_view> directories;
  bool check = false;
  bool rows_given = false;
  bool days_given = false;
  kesdol::OutputRequests requests;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view argument = arguments[k];
    // The value of an option, as the next argument or after "=" in this one.
    const auto value_of = [&](std::string_view option) -> std::optional<std::string_view> {
      if (argument == option) {
        if (k + 1 == arguments.size()) return std::nullopt;
        return arguments[++k];
      }
      return argument.substr(option.size() + 1);
    };
    const auto is = [argument](std::string_view option) {
      return argument == option ||
             (argument.starts_with(option) && argument.size() > option.size() &&
              argument[option.size()] == '=');
    };
    if (argument == "--check") {
      check = true;
    } else if (argument == "-C" || is("--directory")) {
      const auto directory = value_of(argument == "-C" ? "-C" : "--directory");
      if (!directory) return UsageError(std::string(argument) + " needs a folder");
      directories.push_back(*directory);
    } else if (argument == "--template") {
      // Two values, the template and its output, each an argument of its own: no separator to
      // mistake for part of a path on either system.
      if (k + 2 >= arguments.size()) return UsageError("--template needs a template and an output");
      requests.templates.push_back({std::string(arguments[k + 1]), std::string(arguments[k + 2])});
      k += 2;
    } else if (is("--json")) {
      const auto path = value_of("--json");
      if (!path) return UsageError("--json needs an output");
      requests.json_path = std::string(*path);
    } else if (is("--json-rows")) {
      const OptionNumber rows =
          NumberOf("--json-rows", value_of("--json-rows"), kesdol::kDeepestRank, "rows");
      if (!rows.fault.empty()) return UsageError(rows.fault);
      requests.json_rows = rows.value;
      rows_given = true;
    } else if (is("--json-days")) {
      const OptionNumber days =
          NumberOf("--json-days", value_of("--json-days"), kesdol::kLongestPeriod, "days");
      if (!days.fault.empty()) return UsageError(days.fault);
      requests.json_days.push_back(days.value);
    } else if (is("--history-days")) {
      const OptionNumber days =
          NumberOf("--history-days", value_of("--history-days"), kesdol::kLongestHistory, "days");
      if (!days.fault.empty()) return UsageError(days.fault);
      requests.history_days = days.value;
      days_given = true;
    } else if (is("--history")) {
      const auto path = value_of("--history");
      if (!path) return UsageError("--history needs a folder");
      requests.history_path = std::string(*path);
    } else {
      return UsageError("unknown argument " + Quoted(argument));
    }
  }
  if (!requests.json_path && (rows_given || !requests.json_days.empty())) {
    return UsageError(requests.json_days.empty() ? "--json-rows needs --json"
                                                 : "--json-days needs --json");
  }
  if (days_given && !requests.history_path) {
    return UsageError("--history-days needs --history");
  }
  for (const std::string_view directory : directories) {
    try {
      kesdol::OrThrow(kesdol::ChangeDirectory(directory), "cannot enter",
                      Quoted(directory) + ", the board's folder (-C)");
    } catch (const kesdol::RunError& error) {
      return UsageError(error.what());
    }
  }
  return check ? kesdol::CheckProgram(requests) : kesdol::RunProgram(requests);
}
