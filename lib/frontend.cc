// The shared front end of the drawing programs. Options are known by their
// long names, so that each program keeps the option values of its own
// table (fontchart's --bg-color cannot use the value of graph's).
#include "frontend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display.h"
#include "fontlist.h"
#include "output.h"
#include "progname.h"

namespace {

struct plotter_option {
  const char *name;             // the long option
  const char *param;            // the plotter parameter it sets
  const char *value = nullptr;  // for an option without argument: its value ("yes" if null)
};

const plotter_option plotter_options[] = {
    {"bg-color", "BG_COLOR"},
    {"bitmap-size", "BITMAPSIZE"},
    {"embed-fonts", "EMBED_FONTS"},
    {"emulate-color", "EMULATE_COLOR"},
    {"max-line-length", "MAX_LINE_LENGTH"},
    {"page-size", "PAGESIZE"},
    {"rotation", "ROTATION"},
    {"portable-output", "META_PORTABLE"},
    {"no-simplify", "SIMPLIFY", "no"},
};

// The table entry of option value `opt`, or null.
const option *entry_of(const option *long_options, int opt) {
  for (const option *o = long_options; o->name != nullptr; ++o)
    if (o->val == opt) return o;
  return nullptr;
}

const char *long_name(const option *long_options, int opt) {
  const option *o = entry_of(long_options, opt);
  return o != nullptr ? o->name : nullptr;
}

bool is(const char *name, const char *wanted) { return std::strcmp(name, wanted) == 0; }

}  // namespace

const char *plotter_param_of(const option *long_options, int opt, const char *arg,
                             const char **value) {
  const option *o = entry_of(long_options, opt);
  if (o == nullptr) return nullptr;
  for (const plotter_option &p : plotter_options)
    if (is(o->name, p.name)) {
      // The parser may leave an earlier option's argument in optarg.
      *value = o->has_arg != no_argument ? arg : p.value != nullptr ? p.value : "yes";
      return p.param;
    }
  return nullptr;
}

bool take_plotter_option(PlotterParams *params, const option *long_options, int opt,
                         const char *arg) {
  const char *value;
  const char *param = plotter_param_of(long_options, opt, arg, &value);
  if (param == nullptr) return false;
  vx_setplparam(params, param, value);
  return true;
}

bool take_front_option(front_end *fe, const option *long_options, int opt, const char *arg) {
  const char *name = long_name(long_options, opt);
  if (name == nullptr) return false;
  if (is(name, "output-format") || is(name, "display-type"))
    fe->output_format = arg;
  else if (is(name, "version"))
    fe->version = true;
  else if (is(name, "help"))
    fe->help = true;
  else if (is(name, "help-fonts"))
    fe->help_fonts = true;
  else if (is(name, "list-fonts"))
    fe->list_fonts = true;
  else
    return false;
  return true;
}

namespace {

// A font listing ends the run: 0 when it was printed and reached the
// system, else 1 (the listing has said why).
int font_step(bool listed) { return listed ? finish_stdout() : EXIT_FAILURE; }

}  // namespace

int run_front_steps(const front_end &fe, const front_texts &texts,
                    std::initializer_list<front_step> steps) {
  for (front_step step : steps) {
    switch (step) {
      case step_try:
        if (fe.errors == 0) break;
        std::fprintf(stderr, "Try `%s --help' for more information\n", progname);
        return EXIT_FAILURE;
      case step_version:
        if (!fe.version) break;
        display_version(progname, texts.written, vexkit_copyright);
        return finish_stdout();
      case step_list_fonts:
        if (!fe.list_fonts) break;
        return font_step(list_fonts(fe.output_format, progname));
      case step_help_fonts:
        if (!fe.help_fonts) break;
        return font_step(display_fonts(fe.output_format, progname));
      case step_help:
        if (!fe.help) break;
        display_usage(progname, texts.long_options, texts.hidden_options, texts.usage_appendage,
                      texts.info);
        return finish_stdout();
    }
  }
  return -1;
}
