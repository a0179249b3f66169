// The settings of one spline run, as the command line leaves them.
#ifndef SPLINE_SETTINGS_H
#define SPLINE_SETTINGS_H

enum abscissa_mode {
  ABSCISSA_READ = 0,      // each point begins with its abscissa
  ABSCISSA_AUTO = 1,      // start, start + step, start + 2*step, ...
  ABSCISSA_DISTANCE = 2,  // arc length along the polyline of the ordinates
};

struct spline_settings {
  int n_int = 100;  // number of intervals of the output range
  bool n_int_given = false;
  int periodic = 0;
  int d = 1;  // ordinates per point
  double t_min = 0.0, t_max = 0.0, spacing = 0.0;
  bool t_min_given = false, t_max_given = false, spacing_given = false;
  double sigma = 0.0;  // tension
  double k = 1.0;      // boundary parameter
  bool k_given = false;
  int abscissa_mode = ABSCISSA_READ;
  double auto_step = 1.0, auto_start = 0.0;
  bool filter = false;
  int precision = 6;
  bool suppress_abscissa = false;
  int input_type = 0, output_type = 0;  // stream_format codes
};

#endif
