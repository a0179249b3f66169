// time_axis.h: ticks of an axis of time stamps (seconds since 1970 UTC).
// The ticks fall on calendar units chosen from the span and the room the
// axis has, in UTC or in a time zone; their labels are concise: each says
// only what changes at its level ("18:00 Mar 2 06:00 12:00"), and the part
// they share is written once, at the axis's end ("2026-03-01").
#ifndef GRAPH_TIME_AXIS_H
#define GRAPH_TIME_AXIS_H

#include <string>
#include <vector>

#include "time_zone.h"

// Time stamps graph accepts: some 3 million years either side of 1970,
// beyond which a double no longer tells seconds apart.
constexpr double TIME_AXIS_LIMIT = 1e14;

// The most tick intervals graph gives a horizontal and a vertical time
// axis, before its labels are measured: about what a numeric axis has.
constexpr int TIME_ROOM_X = 8, TIME_ROOM_Y = 6;

struct TimeAxisRequest {
  double t0, t1;          // t0 < t1, both within TIME_AXIS_LIMIT
  const time_zone *zone;  // null: UTC
  int max_intervals;      // the most tick intervals the axis has room for
};

struct TimeTick {
  double at;  // seconds since 1970 UTC
  std::string label;
};

struct TimeAxisLayout {
  std::vector<TimeTick> ticks;
  std::vector<double> subticks;  // on the next smaller unit
  std::string common;            // what the labels leave out, or empty
  std::string step;              // the tick step, e.g. "6 h", "1 month"
};

TimeAxisLayout lay_out_time_axis(const TimeAxisRequest &request);

// Widens [t0, t1] to the ticks that enclose it: the last tick at or before
// t0 and the first at or after t1, of the step chosen for the span.
void round_out_time_span(const TimeAxisRequest &request, double *t0, double *t1);

#endif
