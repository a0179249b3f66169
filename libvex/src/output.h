// Where a plotter's page events go: the metafile sink records them as
// commands, and a driver's plotter hands them to the rendering core. The
// plotter holds one of the two (vx_plotter::output), chosen when it is
// made, so that the entry points of pages need not ask which it is.
#ifndef VEX_OUTPUT_H
#define VEX_OUTPUT_H

struct vx_plotter;

namespace vx {

struct OutputOps {
  void (*begin_page)(vx_plotter *p);
  void (*end_page)(vx_plotter *p);
  void (*erase)(vx_plotter *p);
  void (*flush)(vx_plotter *p);
  // At deletion, once the last page has ended: false when output was lost.
  bool (*finish)(vx_plotter *p);
};

extern const OutputOps metafile_output;
extern const OutputOps device_output;

}  // namespace vx

#endif
