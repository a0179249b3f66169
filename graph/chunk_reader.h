// chunk_reader.h: reads one chunk of a regular file (text with or without
// error bars, or binary) the way graph's stream reader reads it, on any
// thread, into points and buffered messages. What the chunk's reading
// depends on that came before it is left open, to be settled when the
// chunks are joined in order (parallel_reader.h): the pen and dataset of
// its first point, the line mode and symbol of its datasets (bumped or set
// by directives relative to the state at its start), and the counts of
// repeated messages.
//
// A chunk is taken to begin at a record's start. The join checks this
// against where the chunk before ended (`resume`), and reads it again from
// there when it did not.
#ifndef GRAPH_CHUNK_READER_H
#define GRAPH_CHUNK_READER_H

#include <cstddef>
#include <string>
#include <vector>

#include "point_store.h"
#include "reader_point.h"
#include "settings.h"

// What every chunk of one file is read with.
struct ChunkSettings {
  int format = 0;  // FORMAT_TEXT, FORMAT_ERRORBAR or a binary one
  PointRules rules;
  bool read_value = false;           // text: a third value, coloured by (--color-by z)
  bool keep_values = false;          // the points' values are kept (colouring by value)
  DatasetAttributes attrs;           // line mode and symbol are overridden
  const char *input_name = nullptr;  // for the stopping word's message
};

struct ChunkJob {
  const char *data = nullptr;  // the chunk's bytes
  std::size_t size = 0;
  long long offset = 0;  // of data[0] in the file
  bool last = false;     // the chunk ends where the file ends
  int line_ends = 0;     // text: line ends met before data[0] in a gap
};

// The line mode and symbol of a dataset in a chunk: those at the chunk's
// start, or those that a directive in it set, bumped `bumps` times.
struct AttrState {
  bool set = false;
  int linemode = 0, symbol = 0;
  int bumps = 0;
};

struct ChunkMessage {
  int point;  // the number of the chunk's points before it
  int kind;   // 0: said always; else a PointVerdict, counted
  std::string text;
};

struct ChunkDataset {
  int first_point;
  int state;  // index into ChunkResult::states
};

// Settled: known whatever came before the chunk. Carried: what came
// before decides.
enum ChunkEnding {
  CHUNK_PASSED,  // nothing in the chunk changed the carried state
  CHUNK_POINT,   // the last event was a point
  CHUNK_BREAK,   // the last was a gap (dropped point) after the last point
  CHUNK_DATASET_END,
};

struct ChunkResult {
  // Points: linemode holds the index of their AttrState, symbol 0.
  PointStore points;
  std::vector<AttrState> states;  // [0]: the state at the chunk's start
  std::vector<ChunkDataset> datasets;
  std::vector<ChunkMessage> messages;
  long long unsaid[3] = {0, 0, 0};  // counted messages beyond those kept
  // The chunk's first point came before any gap: its pen is the carried
  // one; before any dataset end: whether it begins a dataset is carried.
  bool first_pen_carried = false, first_dataset_carried = false;
  bool any_dataset_end = false;  // the pen and dataset after it are settled
  bool any_gap = false;          // a dataset end or a dropped point: the pen is settled
  bool pen_up_at_end = false;    // after the last event (when settled)
  bool dataset_open_at_end = false;
  bool stopped = false;  // the stream ended in the chunk (with a message)
  long long resume = 0;  // where the next chunk must begin
};

void read_chunk(const ChunkSettings &settings, const ChunkJob &job, ChunkResult *result);

// The line mode and symbol of a state, from those at the chunk's start.
void resolve_state(const AttrState &state, bool auto_bump, int *linemode, int *symbol);

#endif
