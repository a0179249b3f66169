// plotter_axis.cc: the scale of one axis: limits, automatic tick spacing
// (about five intervals of 1, 2 or 5 times a power of ten), tick and subtick
// index ranges, and logarithmic axes.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "layout.h"
#include "progname.h"

// More ticks than this on one axis cannot be told apart; a spacing that
// would give more is replaced by the automatic one.
static constexpr double MAX_TICKS = 10000.0;

// Tick indices are 64-bit; a quotient beyond this cannot be a tick index
// (and k * spacing could not tell neighbouring ticks apart anyway).
static constexpr double MAX_INDEX = 4611686018427387904.0;  // 2^62

static bool fits_index(double v) { return v >= -MAX_INDEX && v <= MAX_INDEX; }

// Whether a limit rounded out to a tick still stands for a number: near
// the largest double the next tick of a linear axis is infinite, and the
// decade beyond the largest (or below the smallest normal) double is not a
// number either on a logarithmic axis.
static bool drawable_limit(double v, int log_axis) {
  if (!std::isfinite(v)) return false;
  if (!log_axis) return true;
  double data = pow(10.0, v);
  return std::isfinite(data) && data >= DBL_MIN;
}

static void disregard_spacing(double spacing) {
  if (layout_is_quiet()) return;
  fprintf(stderr, "%s: the unusable tick spacing `%g' is disregarded\n", progname, spacing);
}

void scale1(double min, double max, double *spacing, int *kind) {
  static const double factors[] = {1.0, 2.0, 5.0, 10.0};
  // Geometric means of neighbours in the series 1, 2, 5, 10.
  static const double bounds[] = {1.4142135623730951, 3.16228, 7.07107};

  double trial = (max - min) / 5.0;
  if (!(max > min)) trial = -trial;
  if (!(trial > 0.0) || !std::isfinite(trial)) {
    fprintf(stderr, "%s: error: the trial inter-tick spacing '%g' is bad\n", progname, trial);
    exit(EXIT_FAILURE);
  }
  int p = static_cast<int>(floor(log10(trial)));
  double power = pow(10.0, fabs(static_cast<double>(p)));
  double mantissa = p >= 0 ? trial / power : trial * power;

  int i = 0;
  while (i < 3 && !(mantissa < bounds[i])) i++;
  // Dividing by a positive power of ten keeps 0.2, 0.05, ... exact.
  double s = p >= 0 ? factors[i] * power : factors[i] / power;
  *spacing = max > min ? s : -s;
  *kind = i == 3 ? SPACING_ONE : i;
}

int spacing_type(double spacing) {
  int p = static_cast<int>(floor(log10(spacing)));
  double c = 1.0;
  for (int i = 0; i < abs(p); i++) c *= 10.0;
  if (p < 0) c = 1.0 / c;
  double tolerance = fabs(c) * 1e-6;
  if (fabs(spacing - c) < tolerance) return SPACING_ONE;
  if (fabs(spacing - 2.0 * c) < tolerance) return SPACING_TWO;
  if (fabs(spacing - 2.5 * c) < tolerance) return SPACING_TWO_AND_A_HALF;
  if (fabs(spacing - 5.0 * c) < tolerance) return SPACING_FIVE;
  return SPACING_OTHER;
}

// Number of subtick intervals between the limits at a given spacing.
static double subtick_intervals(double min, double max, double epsilon, double sub) {
  return floor((max + epsilon) / sub) - ceil((min - epsilon) / sub);
}

// The limits must be in order, numbers, and far enough apart to be told
// apart yet near enough for their difference to be a number; otherwise the
// program ends with a message.
static void validate_limits(double min, double max) {
  if (min > max) {
    fprintf(stderr, "%s: error: min > max for an axis, which is not allowed\n", progname);
    exit(EXIT_FAILURE);
  }
  // Limits that are not numbers cannot be mapped.
  if (!std::isfinite(min) || !std::isfinite(max)) {
    fprintf(stderr,
            "%s: error: the axis limits %g and %g do not span a drawable "
            "range\n",
            progname, min, max);
    exit(EXIT_FAILURE);
  }
  // Neither can limits too close to be told apart (large equal limits stay
  // equal when separated) or too far apart for their difference to be a
  // number, even with a given spacing: the automatic spacing reports the
  // bad trial spacing and exits.
  if (!(max - min > 0.0) || !std::isfinite(max - min)) {
    double unused_spacing;
    int unused_kind;
    scale1(min, max, &unused_spacing, &unused_kind);
  }
}

// The tick spacing and its kind: the user's where it is usable, else the
// automatic one; a logarithmic axis has ticks a whole decade apart at
// least. A user's subsubtick spacing that gives too many ticks is dropped.
static double choose_spacing(const AxisPlan &plan, int *user_subsubticks, int *kind) {
  const double min = plan.min, max = plan.max, subsubtick_spacing = plan.subsubtick_spacing;
  double spacing = plan.spacing;
  if (plan.log) {
    if (*user_subsubticks) {
      double count = (pow(10.0, max) - pow(10.0, min)) / subsubtick_spacing;
      if (!(count <= MAX_TICKS)) {
        disregard_spacing(subsubtick_spacing);
        *user_subsubticks = 0;
      }
    }
    scale1(min, max, &spacing, kind);
    if (spacing <= 1.0) {
      spacing = 1.0;
      *kind = SPACING_ONE;
    }
  } else if (spacing == 0.0) {
    scale1(min, max, &spacing, kind);
  } else {
    if (!std::isfinite(spacing) || !((max - min) / spacing <= MAX_TICKS)) {
      disregard_spacing(spacing);
      scale1(min, max, &spacing, kind);
    } else {
      *kind = spacing_type(spacing);
    }
  }
  return spacing;
}

// The limits after rounding and the indices of the first and last tick
// (first > last: no ticks).
struct TickRange {
  double min, max;
  long long first = 1, last = 0;
};

// Without rounding the ticks are those inside the limits; rounding moves
// the limits out to the ticks, or on a logarithmic axis with the user's
// subsubticks, out to those.
static TickRange tick_range(const AxisPlan &plan, double spacing, int user_subsubticks) {
  const double min = plan.min, max = plan.max;
  const int log_axis = plan.log;
  TickRange r{min, max};
  double epsilon = 1e-6 * (max - min);
  if (!plan.round_to_next_tick) {
    double lo = ceil((min - epsilon) / spacing);
    double hi = floor((max + epsilon) / spacing);
    if (fits_index(lo) && fits_index(hi)) {
      r.first = static_cast<long long>(lo);
      r.last = static_cast<long long>(hi);
    }
  } else if (!user_subsubticks) {
    double lo = floor((min + epsilon) / spacing);
    double hi = ceil((max - epsilon) / spacing);
    // A limit whose next tick is not a number stays where it is, and the
    // ticks end at the last one inside it.
    bool round_min = drawable_limit(spacing * lo, log_axis);
    bool round_max = drawable_limit(spacing * hi, log_axis);
    if (!round_min) lo = ceil((min - epsilon) / spacing);
    if (!round_max) hi = floor((max + epsilon) / spacing);
    if (fits_index(lo) && fits_index(hi)) {
      r.first = static_cast<long long>(lo);
      r.last = static_cast<long long>(hi);
      if (round_min) r.min = spacing * lo;
      if (round_max) r.max = spacing * hi;
    }
  } else {
    double a = pow(10.0, min), b = pow(10.0, max);
    double delta = 1e-6 * (b - a);
    double s = plan.subsubtick_spacing;
    double lo = floor((a + delta) / s);
    double hi = ceil((b - delta) / s);
    if (lo > 0.0 && lo * s >= DBL_MIN) r.min = log10(lo * s);
    if (std::isfinite(hi * s)) r.max = log10(hi * s);
    r.first = r.last = 0;
  }
  return r;
}

// The subticks between the ticks: tenths, fifths or halves of a spacing of
// one, halves of two, fifths of five and of two and a half, with no more
// than 29 intervals; drawn only when there are fewer than 30.
static void choose_subticks(Axis *axis, double min, double max, double spacing, int kind,
                            int log_axis) {
  double epsilon = 1e-6 * (max - min);
  double sub;
  switch (kind) {
    case SPACING_ONE:
      sub = spacing / 10.0;
      if (subtick_intervals(min, max, epsilon, sub) > 29) {
        sub = spacing / 5.0;
        if (subtick_intervals(min, max, epsilon, sub) > 29) sub = spacing / 2.0;
      }
      break;
    case SPACING_TWO: sub = spacing / 2.0; break;
    case SPACING_FIVE:
    case SPACING_TWO_AND_A_HALF: sub = spacing / 5.0; break;
    default: sub = spacing; break;
  }
  if (log_axis && sub <= 1.0) sub = 1.0;

  double sub_lo = ceil((min - epsilon) / sub);
  double sub_hi = floor((max + epsilon) / sub);
  int has_subticks = 0;
  long long min_subtick_index = 1, max_subtick_index = 0;
  if (fits_index(sub_lo) && fits_index(sub_hi)) {
    min_subtick_index = static_cast<long long>(sub_lo);
    max_subtick_index = static_cast<long long>(sub_hi);
    has_subticks = kind != SPACING_OTHER && (max_subtick_index - min_subtick_index) < 30;
  }
  axis->has_subticks = has_subticks;
  axis->subtick_spacing = sub;
  axis->min_subtick_index = min_subtick_index;
  axis->max_subtick_index = max_subtick_index;
}

void prepare_axis(Axis *axis, Transform *trans, const AxisPlan &plan) {
  validate_limits(plan.min, plan.max);
  int kind;
  int user_subsubticks = plan.user_subsubticks;
  const double subsubtick_spacing = plan.subsubtick_spacing;
  double spacing = choose_spacing(plan, &user_subsubticks, &kind);
  TickRange ticks = tick_range(plan, spacing, user_subsubticks);
  const double min = ticks.min, max = ticks.max;
  choose_subticks(axis, min, max, spacing, kind, plan.log);

  trans->data_min = min;
  trans->data_max = max;
  trans->data_range = max - min;
  trans->reversed = plan.reversed;

  axis->font_name = plan.font_name;
  axis->font_size = plan.font_size;
  axis->label = plan.label;
  axis->scale_kind = plan.log ? AXIS_LOG10 : AXIS_LINEAR;
  axis->tick_spacing = spacing;
  axis->min_tick_index = ticks.first;
  axis->max_tick_index = ticks.last;
  axis->has_log_subsubticks = plan.log && (max - min <= 5.0 + 1e-6);
  axis->user_subsubticks = user_subsubticks;
  axis->subsubtick_spacing = subsubtick_spacing;
  axis->use_far_position = plan.far_position;
  axis->omit_ticks = plan.omit_ticks;
  axis->time = plan.time;
  axis->zone = plan.zone;
}
