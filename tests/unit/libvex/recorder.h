// A test-only output format that records what the core hands to drivers.
#ifndef VEX_TEST_RECORDER_H
#define VEX_TEST_RECORDER_H

#include <string>
#include <vector>

#include "drivers/driver.h"
#include "drivers/registry.h"
#include "plotter.h"
#include "vex.h"

struct Recorded {
  std::vector<vx::PageSetup> pages;
  std::vector<vx::Path> paths;
  std::vector<vx::PaintStyle> styles;
  std::vector<vx::TextRun> texts;
  std::vector<vx::Color16> erases;
  int ended = 0;
};

// The record of the last plotter made by new_recorder.
extern Recorded recorded;

// A plotter on the recording format with the given features and a page of
// 1000 x 800 device units (a centred square of 800).
Plotter *new_recorder(unsigned features, const PlotterParams *params = nullptr,
                      FILE *err = nullptr);

// The same, for a format that simplifies long polylines with the given
// tolerance and coordinate step (device units).
Plotter *new_simplifying_recorder(unsigned features, double tolerance, double grid = 0,
                                  const PlotterParams *params = nullptr, FILE *err = nullptr);

// Number of segments of a kind in a path.
int count_ops(const vx::Path &path, vx::Seg kind);

#endif
