// reader.h: graph's dataset reader. Turns one input stream, in any of the
// six input formats (read through lib/stream), into Point records stamped
// with the drawing attributes in force, either collected into a point
// store or plotted as they come.
#ifndef GRAPH_READER_H
#define GRAPH_READER_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "point.h"
#include "point_store.h"
#include "settings.h"
#include "stream.h"

struct Multigrapher;
struct TableSource;

// Input format codes, selected by the first letter of -I. The binary ones
// are the stream encodings of the same letters; gnuplot tables and text with
// error bars are read as text.
enum {
  FORMAT_TEXT = STREAM_TEXT,      // a
  FORMAT_FLOAT = STREAM_SINGLE,   // f
  FORMAT_DOUBLE = STREAM_DOUBLE,  // d
  FORMAT_INT = STREAM_INTEGER,    // i
  FORMAT_GNUPLOT = 4,             // g
  FORMAT_ERRORBAR = 5,            // e
  FORMAT_TABLE = 6,               // c: a delimited table (table_input.h)
};

// Status codes of the point readers.
enum {
  STATUS_POINT = 0,      // a point was read
  STATUS_EOF = 1,        // end of the stream, or a defect that ends it
  STATUS_DATASET = 2,    // end of a dataset
  STATUS_DIRECTIVE = 3,  // "# m = %d, S = %d": end of a dataset, new attributes
};

// What a graph fixes for every file it reads.
struct ReaderAxes {
  bool transpose_axes = false;
  bool log_x = false, log_y = false;  // of the values as read
};

// One dataset of a graph: where its points start in the store (of a
// collected graph), the file it came from, the attributes it began with,
// and its name (from --name or a table's header; empty: none).
struct Dataset {
  const char *input_name;  // "-": standard input
  int first_point;
  DatasetAttributes attributes;
  std::string name;
  int file = 0;     // the file's number among the graph's files
  int in_file = 0;  // the dataset's number within its file (a table's column), from 0
};

struct Reader {
  ReaderSettings settings;
  DatasetAttributes attrs;  // of the dataset being read
  bool transpose_axes;
  int log_axis;            // 1: first value read is logarithmic, 2: second
  std::FILE *input;        // not owned
  const char *input_name;  // its name in messages ("-": standard input)
  double abscissa;
  bool need_break;
  stream_reader *stream;       // the stream reader of `input`
  stream_reader *file_stream;  // owned; used for every input but stdin
  TableSource *table;          // owned; the input is a table (text formats)
  bool streaming;              // points are drawn as they are read
  bool resumed;                // standard input, read before by this run
  bool read_value;             // a third value per point, coloured by (-I a, --color-by z)
  int file;                    // the file's number among the graph's files
  int dataset_in_file;         // the dataset being read, counted within its file
  // Points are kept as they arrive and the graph is drawn again at times
  // (graph --stream): a table hands out its rows in short runs, as when
  // drawing as it reads, each dataset going on from its last point.
  bool kept_live;
};

Reader *new_reader(std::FILE *input, const ReaderSettings &settings, const DatasetAttributes &attrs,
                   const ReaderAxes &axes);
// The next file of the same graph: its settings (but for auto-bumping,
// fixed at the graph's first file), and the attributes that options
// changed since the last file.
void alter_reader_parameters(Reader *reader, std::FILE *input, const ReaderSettings &settings,
                             const DatasetAttributes &attrs, const AttributeChanges &changes);
// Names the input in messages, and finds out whether it is a table (which
// reads its header): called once the input is attached, before reading.
void reader_set_input_name(Reader *reader, const char *name);
void delete_reader(Reader *reader);

int read_point(Reader *reader, Point *point);
// The closing lines for the messages about dropped points that were left
// out after the first few of each kind.
void report_suppressed_point_messages();
// Appends the points of the file to a store, and its datasets to a list.
void read_file(Reader *reader, PointStore *points, std::vector<Dataset> *datasets);
// Draws the points of the file as they are read, and lists its datasets
// (each once, without points) when given a list.
// `keep`, when given, keeps the points too, for the graph to be drawn
// again (a window zoomed).
void read_and_plot_file(Reader *reader, Multigrapher *multigrapher,
                        std::vector<Dataset> *datasets = nullptr, PointStore *keep = nullptr);
// The dataset the reader is at, as a list of a graph's datasets shows it.
Dataset reader_dataset(const Reader *reader, int first_point, const Point &first);
// The same for the dataset numbered in_file (from 0) within the file.
Dataset reader_dataset_numbered(const Reader *reader, int first_point, const Point &first,
                                int in_file);
// The names of the datasets that the reader's input is known to hold
// before it is read (a table's columns, or --name's first), for a graph
// drawn as it is read, which must leave room for its legend first.
std::vector<std::string> reader_expected_names(const Reader *reader);

// Where read_file_live hands the points: each dataset is begun before its
// first point (a table's datasets all at once, in the order of its
// columns) and named by what begin_dataset returned.
struct PointSink {
  // The dataset as a graph's list of datasets shows it (its first point
  // and attributes aside): input, name and place in its file.
  virtual int begin_dataset(const Dataset &dataset) = 0;
  virtual void add(int dataset, const Point &point) = 0;

 protected:
  ~PointSink() = default;
};
// Reads the file as read_file does, into a sink. The datasets of a table
// arrive in runs of rows that interleave them.
void read_file_live(Reader *reader, PointSink *sink);
void reset_reader(Reader *reader);

#endif
