// dataset_names.h: the names --name gives datasets, from a format in which
// %d stands for the dataset's number within its file (from 1) and %% for a
// percent sign.
#ifndef GRAPH_DATASET_NAMES_H
#define GRAPH_DATASET_NAMES_H

#include <string>

// Whether a format holds no conversion but %d and %%.
bool name_format_ok(const char *format);
// The name of dataset `number` (from 1) of a file.
std::string format_dataset_name(const char *format, int number);

#endif
