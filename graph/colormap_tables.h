// colormap_tables.h: the published tables behind graph's colour maps, each
// an array of red, green and blue from 0 to 1, from the low end to the high.
#ifndef GRAPH_COLORMAP_TABLES_H
#define GRAPH_COLORMAP_TABLES_H

extern const float viridis_table[256][3];
extern const float magma_table[256][3];
extern const float inferno_table[256][3];
extern const float plasma_table[256][3];
extern const float cividis_table[256][3];
extern const float rdbu_table[11][3];
extern const float gray_table[2][3];

#endif
