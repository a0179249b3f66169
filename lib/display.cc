// Help and version texts. The help text is generated from the long-option
// table so that it lists exactly the options the parser accepts.
#include "display.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "vex.h"

// The drawing programs link the plotter library, whose format table names
// the formats of their help texts. ode, spline and double do not link it
// (they never print those lists), so the reference is weak: it is null in
// them and bound to the library in the drawing programs.
extern "C" const vx_format_info *_vx_get_format_info(void) __attribute__((weak));

namespace {

const char *const package = "Norv vexkit";
const char *const version = "2.6";
const char *const bug_address = "<bug-vexkit@lists.vexkit.org>";
const char *const licence =
    "This is free software, distributed under the MIT licence; see the LICENSE\n"
    "file for the copying conditions. There is NO warranty, not even for\n"
    "MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.\n";

// Options whose names would reach this column start a new line.
const int wrap_column = 64;

}  // namespace

const char *const vexkit_copyright = "Copyright (C) 2026 The vexkit developers.";

std::string format_lists(bool or_before_last) {
  static const char *const headings[] = {nullptr, "bitmap formats", "vector formats"};
  std::string text;
  if (_vx_get_format_info == nullptr) return text;
  const vx_format_info *table = _vx_get_format_info();
  for (int list = 1; list <= 2; ++list) {
    std::vector<const char *> names;
    for (const vx_format_info *f = table; f->name != nullptr; ++f)
      if (f->help_list == list) names.push_back(f->name);
    if (names.empty()) continue;
    if (!text.empty()) text += ", or\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) text += ", ";
      if (or_before_last && i > 0 && i + 1 == names.size()) text += "or ";
      text += names[i];
    }
    text += std::string(" (") + headings[list] + ")";
  }
  return text.empty() ? text : text + ".\n";
}

bool elementp(int val, const int *list) {
  if (val == 0 || list == nullptr) return false;
  for (; *list != 0; ++list)
    if (*list == val) return true;
  return false;
}

void display_usage(const char *progname, const struct option *long_options, const int *omit,
                   const char *appendage, int info) {
  int column = static_cast<int>(std::strlen(progname)) + 7;
  std::printf("Usage: %s", progname);
  for (const struct option *opt = long_options; opt->name != nullptr; ++opt) {
    if (elementp(opt->val, omit)) continue;
    const int n = static_cast<int>(std::strlen(opt->name));
    if (column >= wrap_column - n) {
      std::printf("\n\t");
      column = 8;
    }
    std::printf(" [--%s", opt->name);
    column += n + 4;
    if (opt->val < 256) {
      std::printf(" | -%c", opt->val);
      column += 5;
    }
    if (opt->has_arg == required_argument) {
      std::printf(" arg]");
      column += 5;
    } else if (opt->has_arg == optional_argument) {
      std::printf(" [arg(s)]]");
      column += 10;
    } else {
      std::printf("]");
      column += 1;
    }
  }
  std::fputs(appendage != nullptr ? appendage : "\n", stdout);

  if (info == 1)
    std::printf(
        "\nTo specify an output format, type `%s -T \"format\"',\n"
        "where \"format\" is one of:\n",
        progname);
  else if (info == 2)
    std::printf(
        "\nTo list available fonts, type `%s -T \"format\" --help-fonts',\n"
        "where \"format\" is the output format, and is one of:\n",
        progname);
  if (info == 1 || info == 2) {
    std::fputs(format_lists(true).c_str(), stdout);
    std::printf("The default format is \"meta\", which is probably not what you want.\n");
    std::printf("\n");
  } else if (appendage != nullptr) {
    std::printf("\n");
  }
  std::printf("Report bugs to %s.\n", bug_address);
}

void display_version(const char *progname, const char *written, const char *copyright) {
  std::printf("%s (%s) %s\n", progname, package, version);
  std::printf("%s\n", copyright);
  std::fputs(licence, stdout);
  std::printf("%s\n", written);
}
