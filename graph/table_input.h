// table_input.h: delimited tables as graph's input. A table's first column
// (or the one --columns names) is x, and every other column (or each one
// --columns names) is a dataset of its own, drawn in successive line modes
// as auto-bump draws successive datasets. Header names become the datasets'
// names and, unless -X or -Y is given, the axis labels. A column that
// --color-by names gives each row's points the value they are coloured by,
// and is no dataset of its own. A gap (an empty
// field, NA, NaN, null, or an empty line) breaks the polyline.
//
// The reader hands a table's points out one dataset after the other. When
// the graph's points are collected, the whole table is read first; when they
// are drawn as they are read, the rows are taken in short runs (every column
// of a run drawn before the next run is read, and a run ends early when the
// input has nothing more at hand), so memory stays constant and drawing
// follows the input.
#ifndef GRAPH_TABLE_INPUT_H
#define GRAPH_TABLE_INPUT_H

#include <string>
#include <vector>

#include "point.h"
#include "stream.h"
#include "table.h"
#include "time_zone.h"
#include "timestamp.h"

struct Reader;
struct TableSource;

// The table options in force for the files named after them.
struct TableInputSettings {
  table_settings table;  // the delimiter and how time stamps are read
  time_format time_form;
  time_zone zone;
  std::string columns;  // --columns COLUMNS, or empty
  int time_axes = 0;    // --time-axis: 1 x, 2 y
};
extern TableInputSettings table_input_settings;

// Option arguments; each returns the number of errors it counts (a bad
// argument is reported here).
int set_table_delimiter(const char *arg);
int set_table_columns(const char *arg);
int set_table_time_format(const char *arg);
int set_table_time_zone(const char *arg);
int set_table_time_axis(const char *arg);

// The text of a graph gathered from its tables: the labels that the first
// table's names give the axes and the colour bar (none when it gave none).
// Cleared when a graph begins. (The datasets' names are in each dataset.)
struct TableGraphText {
  std::string x_label, y_label, value_label;
  bool has_x_label = false, has_y_label = false, has_value_label = false;
  int time_axes = 0;  // 1: x holds times, 2: y does
};
const TableGraphText &table_graph_text();
void table_graph_begin();

// Whether the input on `stream` is read as a table: always under -I c
// (`declared`), or when its first line says so. Looks without consuming.
bool table_input_wanted(stream_reader *stream, bool declared);

// Opens the table source of an input, reading its header. Exits with a
// message when --columns or --color-by (value_column, or null) names a
// column that the table lacks.
TableSource *table_source_open(stream_reader *stream, const char *input_name, bool errorbars,
                               bool auto_abscissa, const char *value_column);
void table_source_close(TableSource *source);

// The table's datasets: how many, the one being read (from 0), and the
// name of each from the header (empty without one).
int table_dataset_count(const TableSource *source);
int table_dataset_index(const TableSource *source);
std::string table_dataset_name(const TableSource *source, int k);

// The reader's next point of the table (x, y and any error bar), with the
// line mode of its dataset, and the polyline broken at gaps and between
// datasets: STATUS_POINT, or STATUS_EOF at the end of the table.
int read_table_point(Reader *reader, Point *point);
// The number of datasets of the reader's table, and the one its last
// point belongs to.
std::size_t table_dataset_count(const Reader *reader);
std::size_t table_dataset_of(const Reader *reader);

#endif
