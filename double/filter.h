// The work of double: which datasets pass, and how each record is rebuilt
// from its fields, the constants and the values of the side files.
#ifndef DOUBLE_FILTER_H
#define DOUBLE_FILTER_H

#include "stream.h"

#include <cstdio>
#include <string>
#include <vector>

// The side files, in the order in which they are opened and read.
enum aux_kind { AUX_PLUS, AUX_TIMES, AUX_PRE_JOIN, AUX_POST_JOIN, AUX_COUNT };

struct double_settings {
  int input_format = STREAM_TEXT;
  int output_format = STREAM_TEXT;
  int precision = 8;
  int record_length = 1;
  std::vector<int> fields;  // output order; empty means every field in order
  double times = 1.0;       // -t
  double plus = 0.0;        // -p
  const char *aux_names[AUX_COUNT] = {};
  int first_dataset = 0;
  int last_dataset = 2147483647;
  int dataset_spacing = 1;
};

struct double_run {
  const double_settings *settings = nullptr;
  stream_writer out;
  stream_reader aux[AUX_COUNT];
  bool aux_open[AUX_COUNT] = {};
  const char *aux_names[AUX_COUNT] = {};
  long long dataset = 0;   // number of the next dataset, across all inputs
  bool passed_any = false;  // whether a dataset has been passed yet
  std::vector<double> record;
};

// Sets up the run: the writer on `output` and the side files, opened in the
// order plus, times, pre-join, post-join. A file that cannot be opened is
// reported as "%s: %s: %s\n" and false returned.
bool double_start(double_run *run, const double_settings *settings, FILE *output);

// Reads one input to its end, writing what passes. False after a read error
// of the system (already reported with the file's name).
bool double_filter(double_run *run, FILE *input, const char *name);

#endif
