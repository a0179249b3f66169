// The work of double: which datasets pass, and how each record is rebuilt
// from its fields, the constants and the values of the side files.
#ifndef DOUBLE_FILTER_H
#define DOUBLE_FILTER_H

#include "stream.h"
#include "table.h"
#include "time_zone.h"
#include "timestamp.h"

#include <cstdio>
#include <string>
#include <vector>

// Encodings beyond those of the stream: a delimited table (-I c, -O c).
constexpr int FORMAT_TABLE = 4;

// A field of -f: an index (0-based), or a column's name in a table header.
struct field_spec {
  int index = -1;
  std::string name;  // empty for an index
};

// The side files, in the order in which they are opened and read.
enum aux_kind { AUX_PLUS, AUX_TIMES, AUX_PRE_JOIN, AUX_POST_JOIN, AUX_COUNT };

struct double_settings {
  int input_format = STREAM_TEXT;
  int output_format = STREAM_TEXT;
  int precision = 8;
  int record_length = 1;
  std::vector<field_spec> fields;  // output order; empty means every field in order
  bool fields_by_name = false;     // some field is a name: resolved per input
  bool record_length_given = false;
  table_settings table;  // delimiter and time stamps of table input
  time_format time_form;
  time_zone zone;
  bool iso_times = false;  // time columns written as ISO 8601 stamps (--time-format)
  double times = 1.0;      // -t
  double plus = 0.0;       // -p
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
  long long dataset = 0;    // number of the next dataset, across all inputs
  bool passed_any = false;  // whether a dataset has been passed yet
  std::vector<double> record;
  std::vector<int> fields;  // the field list of the current input, resolved
  const std::vector<table_column_kind> *kinds = nullptr;  // of a table input
  const std::vector<std::string> *names = nullptr;
  bool header_written = false;
};

// Whether every field index is below `length`.
bool fields_in_bounds(const double_settings *settings, long long length);

// Sets up the run: the writer on `output` and the side files, opened in the
// order plus, times, pre-join, post-join. A file that cannot be opened is
// reported as "%s: %s: %s\n" and false returned.
bool double_start(double_run *run, const double_settings *settings, FILE *output);

// Reads one input to its end, writing what passes. False after a read error
// of the system (already reported with the file's name).
bool double_filter(double_run *run, FILE *input, const char *name);

#endif
