// parallel_reader.h: reads a regular file of text (with or without error
// bars) or binary data on several threads. The file is split into chunks
// at line ends (text) or whole records (binary), the chunks are read by a
// pool of threads (chunk_reader.h), and joined in order on the calling
// thread, which also says their messages, so that the points, datasets,
// messages and everything drawn from them are those of the stream reader.
//
// The number of threads is that of the processors graph may run on; the
// environment variable VEXKIT_READ_THREADS sets it (1: the stream reader
// only). Files under 4 MiB are read by the stream reader, unless
// VEXKIT_READ_CHUNK sets a chunk size in bytes (for tests, where tiny
// chunks put every case at a chunk boundary).
#ifndef GRAPH_PARALLEL_READER_H
#define GRAPH_PARALLEL_READER_H

#include <vector>

#include "point_store.h"
#include "reader.h"

// Whether the rest of the reader's input is read in parallel.
bool parallel_read_wanted(const Reader *reader);
// Reads it so, leaving the reader as the stream reader would leave it at
// the end of the file (before the reset that follows).
void read_file_in_parallel(Reader *reader, PointStore *points, std::vector<Dataset> *datasets);

#endif
