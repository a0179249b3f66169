// Processing the inputs in command-line order, dataset by dataset, with the
// dataset separators between them.
#include "run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bessel.h"
#include "dataset.h"
#include "io.h"
#include "progname.h"
#include "printable.h"

namespace {

// Processes one dataset of the input; returns 1 when more may follow.
using dataset_fn = int (*)(point_reader *in, const spline_settings *s);

// Handles one dataset as a whole: all its points are read before the fit starts. The answer of
// read_data is kept until the end, since it tells process_stream whether to go on.
int spline_one(point_reader *in, const spline_settings *s) {
  dataset ds;
  dataset_init(&ds, s->d);
  const int more = read_data(in, &ds);
  do_spline(s, &ds);
  dataset_free(&ds);
  // Checked after each dataset, so a long input stops soon after standard output fails.
  if (!output_ok()) output_error();
  return more;
}

// Nothing is collected here; the points go straight through do_bessel. The spacing must already be
// nonzero and point from t_min to t_max, which run_filter sees to.
int bessel_one(point_reader *in, const spline_settings *s) {
  return do_bessel(in, s->t_min, s->t_max, s->spacing, s->precision, s->suppress_abscissa);
}

// One reader serves all datasets of the stream. The separator is written only when another dataset
// may follow, so three datasets get two separators.
void process_stream(FILE *fp, const spline_settings *s, dataset_fn one) {
  point_reader in;
  point_reader_init(&in, fp, s);
  while (one(&in, s)) {
    output_dataset_separator();
    // Endless empty datasets write nothing but separators.
    if (!output_ok()) output_error();
  }
}

int process_inputs(const spline_settings *s, int nfiles, char *const files[], dataset_fn one,
                   bool filter) {
  if (nfiles == 0) process_stream(stdin, s, one);
  for (int i = 0; i < nfiles; i++) {
    const char *name = files[i];
    const bool is_stdin = std::strcmp(name, "-") == 0;
    FILE *fp = is_stdin ? stdin : std::fopen(name, "r");
    if (fp == nullptr) {
      if (filter)
        std::fprintf(stderr, "%s: %s: %s\n", progname, printable(name).c_str(),
                     std::strerror(errno));
      else
        std::fprintf(stderr, "%s: error: the file `%s' could not be opened\n", progname,
                     printable(name).c_str());
      // Leaving through exit still runs the flush that output_init registered, so results of
      // earlier files are not lost.
      std::exit(EXIT_FAILURE);
    }
    process_stream(fp, s, one);
    // Joins the last dataset of one file to the first of the next; after the last file nothing is
    // added.
    if (i < nfiles - 1) output_dataset_separator();
    if (!output_ok()) output_error();
    // Only files opened here are closed; standard input stays open, and "-" may be named more than
    // once.
    if (!is_stdin && std::fclose(fp) != 0) {
      std::fprintf(stderr, "%s: error: the input file `%s' could not be closed\n", progname,
                   printable(name).c_str());
      std::exit(EXIT_FAILURE);
    }
  }
  // Buffered output may fail only now, so success is returned only after the final flush.
  if (!output_finish()) output_error();
  return EXIT_SUCCESS;
}

// A live reader on the other end of a pipe or at a terminal sees each point
// as soon as it is computed.
bool output_is_live() {
  if (isatty(STDOUT_FILENO)) return true;
  struct stat st;
  // If fstat fails the output counts as not live, which costs only promptness.
  return fstat(STDOUT_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

}  // namespace

int run_spline(const spline_settings *s, int nfiles, char *const files[]) {
  output_init(s->output_type, s->precision, false);
  return process_inputs(s, nfiles, files, spline_one, false);
}

// The checks run in a fixed order: a nonzero range first, then a spacing with the right sign, then
// the grid length, which divides by that spacing. The settings are changed in place, and
// bessel_one reads the result.
int run_filter(spline_settings *s, int nfiles, char *const files[]) {
  if (!s->t_min_given || !s->t_max_given) {
    std::fprintf(stderr,
                 "%s: error: acting as a filter, so the abscissa range should be specified "
                 "with the -t option\n",
                 progname);
    return EXIT_FAILURE;
  }
  // An empty range has no grid to step through.
  if (s->t_min == s->t_max) {
    std::fprintf(stderr,
                 "%s: error: acting as a filter, so the abscissa range should have nonzero "
                 "length\n",
                 progname);
    return EXIT_FAILURE;
  }
  if (s->spacing_given) {
    if (s->n_int_given)
      std::fprintf(stderr, "%s: the requested number of intervals is disregarded\n", progname);
    // The product is negative when range and spacing point opposite ways: from 10 to 0 with
    // spacing 2 it is -20, and the spacing becomes -2.
    if ((s->t_max - s->t_min) * s->spacing < 0.0) {
      std::fprintf(stderr,
                   "%s: the requested spacing was of the wrong sign, so it has been corrected\n",
                   progname);
      s->spacing = -s->spacing;
    }
  } else {
    // The spacing takes its sign from the range: 0 to 1 in 100 intervals gives 0.01, and 1 to 0
    // gives -0.01.
    s->spacing = (s->t_max - s->t_min) / s->n_int;
  }
  // Grid indices are ints; a longer grid cannot be stepped through.
  if (!(std::fabs((s->t_max - s->t_min) / s->spacing) + 1.0 < static_cast<double>(INT_MAX)))
    subdivision_error();
  // These settings only draw warnings, as bessel_one does not hand them to do_bessel.
  if (s->k_given)
    std::fprintf(stderr,
                 "%s: acting as a filter, so the setting of a boundary condition is not "
                 "supported\n",
                 progname);
  if (s->sigma != 0.0)
    std::fprintf(stderr, "%s: acting as a filter, so nonzero tension is not supported\n", progname);
  if (s->periodic)
    std::fprintf(stderr, "%s: acting as a filter, so periodicity is not supported\n", progname);

  output_init(s->output_type, s->precision, output_is_live());
  return process_inputs(s, nfiles, files, bessel_one, true);
}
