// tick_offset.h: labels relative to an offset on a linear axis whose
// spacing is far smaller than its values (time stamps, Julian dates, a
// small range at a large offset). Where the labels at the usual precision
// would read alike, the ticks are labelled as distances from a round
// number near them (1.7e9 ... 1.7e9+40 reads "0 10 20 30 40"), and the
// number is written once at the axis's end ("+1.7x10^9", in the labels'
// notation). Every other axis keeps its labels as print_tick_label writes
// them.
#ifndef GRAPH_TICK_OFFSET_H
#define GRAPH_TICK_OFFSET_H

#include "layout.h"

// Decides for the ticks that will be drawn on an axis.
TickOffset choose_tick_offset(const Axis *axis, const Transform *transform);

// The label of a tick at `value`: relative to the offset if it is used,
// else as print_tick_label writes it.
void print_axis_tick_label(char *labelbuf, const Axis *axis, const Transform *transform,
                           const TickOffset &offset, double value);

#endif
