// Entry points for the coordinate system and the drawing attributes.
#include <cmath>
#include <cstring>
#include <strings.h>

#include <type_traits>

#include "api_internal.h"
#include "color.h"

using namespace vx;

namespace {

// Gives the plotter a new user-to-NDC map, the common end of the space, matrix and concat calls. A
// refused matrix leaves the path and the old map as they were and gives -1.
int set_matrix(vx_plotter *p, const Affine &m) {
  // The two tests work together: the first refuses a zero determinant, and isfinite refuses an
  // infinity or a NaN, for which det() != 0 is true.
  if (!(m.det() != 0) || !std::isfinite(m.det())) {
    report(p, "%s: a singular transformation matrix is disregarded\n", report_name());
    return -1;
  }
  // Runs before the assignment, so that it still sees the old map; transformation_changed comes
  // after it and sees the new one.
  end_path_for_change(p);
  p->st.user_to_ndc = m;
  transformation_changed(p);
  return 0;
}

// The map taking the user rectangle (x0, y0)-(x1, y1) onto the unit square.
Affine space_matrix(double x0, double y0, double x1, double y1) {
  // With x from -100 to 100, a is 1/200 = 0.005 and e is 100 * 0.005 = 0.5, so -100 goes to 0 and
  // 100 to 1. When x0 > x1, a is negative and the axis is mirrored. Equal ends would divide by
  // zero, so callers must refuse them first.
  Affine m;
  m.a = 1 / (x1 - x0);
  m.d = 1 / (y1 - y0);
  m.e = -x0 * m.a;
  m.f = -y0 * m.d;
  return m;
}

// The map taking (x0, y0) to the lower left corner of the unit square,
// (x1, y1) to the lower right and (x2, y2) to the upper left.
bool space2_matrix(double x0, double y0, double x1, double y1, double x2, double y2, Affine *out) {
  // Built the easy way round, from the unit square to user space: (0, 0) goes to (x0, y0), (1, 0)
  // to (x1, y1) and (0, 1) to (x2, y2). The map wanted is its inverse. Three points on one line,
  // such as (0, 0), (1, 1), (2, 2), give the determinant 1*2 - 1*2 = 0 and have none.
  Affine to_user{x1 - x0, y1 - y0, x2 - x0, y2 - y0, x0, y0};
  return affine_invert(to_user, out);
}

// Returns -1 so that a caller can report and leave in one statement, before it records or changes
// anything.
int degenerate_space(vx_plotter *p) {
  report(p, "%s: a degenerate user coordinate system is disregarded\n", report_name());
  return -1;
}

// m is applied to user coordinates first and the map in force after it, so the latest call acts
// closest to the drawing. After a translation by (10, 0), a scaling by 2 takes (1, 1) to (2, 2)
// and then to (12, 2).
int concat(vx_plotter *p, const Affine &m) {
  return set_matrix(p, affine_then(m, p->st.user_to_ndc));
}

// One row of a mode table. The value is an enumerator held as int, so that one lookup serves every
// table; the caller casts it back to its own enum.
struct Named {
  const char *name;
  int value;
};

// Looks a name up (any letter case); null and "" give the first entry.
// An unknown name is reported and also gives the first entry.
int lookup(vx_plotter *p, const Named *table, std::size_t n, const char *name, const char *what) {
  // The first row of a table is therefore its default, and reordering rows can change what a null,
  // empty or unknown name selects.
  if (name == nullptr || *name == '\0') return table[0].value;
  for (std::size_t i = 0; i < n; i++)
    if (strcasecmp(table[i].name, name) == 0) return table[i].value;
  report(p, "%s: the unknown %s `%s' is disregarded\n", report_name(), what,
         printable(name).c_str());
  return table[0].value;
}

// A null mode selects solid.
const Named line_modes[] = {
    {"solid", line_solid},
    {"dotted", line_dotted},
    {"dotdashed", line_dotdashed},
    {"shortdashed", line_shortdashed},
    {"longdashed", line_longdashed},
    {"dotdotdashed", line_dotdotdashed},
    {"dotdotdotdashed", line_dotdotdotdashed},
    {"disconnected", line_disconnected},
};
const Named cap_modes[] = {{"butt", cap_butt},
                           {"round", cap_round},
                           {"projecting", cap_projecting},
                           {"triangular", cap_triangular}};
// Both spellings of miter give the same value; the first row is the default.
const Named join_modes[] = {{"miter", join_miter},
                            {"mitre", join_miter},
                            {"round", join_round},
                            {"bevel", join_bevel},
                            {"triangular", join_triangular}};
// Several names share a rule here, so a value does not lead back to one name.
const Named fill_modes[] = {{"even-odd", fill_even_odd},
                            {"alternate", fill_even_odd},
                            {"nonzero-winding", fill_nonzero},
                            {"winding", fill_nonzero},
                            {"nonzero", fill_nonzero}};

// Takes the row count from the array type, so a table can grow without its callers changing.
template <std::size_t N>
int lookup(vx_plotter *p, const Named (&table)[N], const char *name, const char *what) {
  return lookup(p, table, N, name, what);
}

// A colour by name; an unknown one is reported and gives `fallback`.
Color16 named_color(vx_plotter *p, const char *name, Color16 fallback) {
  // The fallback is put in beforehand and returned through the same variable, which relies on
  // color_parse leaving c alone when it fails.
  Color16 c = fallback;
  if (!color_parse(name, &c))
    report(p, "%s: the unknown colour name `%s' is disregarded\n", report_name(),
           printable(name).c_str());
  return c;
}

constexpr Color16 black{0, 0, 0};

// Shared by the numeric and the named pen calls. The record holds the resulting colour, so a name,
// known or not, reaches it already resolved.
int set_pen(vx_plotter *p, Color16 c) {
  end_path_for_change(p);
  record(p, ColorRecord{'-', c});
  p->st.pen = c;
  return 0;
}

int set_fill(vx_plotter *p, Color16 c) {
  end_path_for_change(p);
  record(p, ColorRecord{'D', c});
  p->st.fill = c;
  return 0;
}

// Writes one record for both colours, where set_pen followed by set_fill would write two.
int set_both(vx_plotter *p, Color16 c) {
  end_path_for_change(p);
  record(p, ColorRecord{'C', c});
  p->st.pen = c;
  p->st.fill = c;
  return 0;
}

// Leaves recording to the callers, because the real and the integer call write different records.
// The width is stored as given, zero and negative values included.
int set_line_width(vx_plotter *p, double w) {
  end_path_for_change(p);
  p->st.line_width = w;
  return 0;
}

// Callers record and check the values first. An empty array is accepted, even with a null pointer,
// and still sets user_dashes; vx_linemod_r clears that flag, so it tells which of the two calls
// came last.
int set_dashes(vx_plotter *p, int n, const double *dashes, double offset) {
  end_path_for_change(p);
  p->st.dashes.assign(dashes, dashes + (n > 0 ? n : 0));
  p->st.dash_offset = offset;
  p->st.user_dashes = true;
  return 0;
}

// Takes a void pointer to serve double and int arrays alike. It must pass before any element is
// read; a null pointer is fine when n is 0.
bool dashes_ok(vx_plotter *p, int n, const void *dashes) {
  if (n < 0 || (n > 0 && dashes == nullptr)) {
    report(p, "%s: a dash array of a negative length, or without its values, is disregarded\n",
           report_name());
    return false;
  }
  return true;
}

// The record of a dash array: its length, the lengths and the offset,
// real (R) or integer (P).
template <class T>
struct Dashes {
  char cmd;
  int n;
  const T *dashes;
  T offset;
  // Needs an open metafile, as p->meta is used unchecked. For n = 2, lengths 4 and 2 and offset 1,
  // the values after the command are 2, 4, 2, 1; the count comes first and is an integer for both
  // types.
  void write(vx_plotter *p) const {
    MetaWriter &w = *p->meta;
    auto put = [&w](T v) {
      if constexpr (std::is_same_v<T, double>)
        meta_real(w, v);
      else
        meta_int(w, v);
    };
    meta_begin(w, cmd);
    meta_int(w, n);
    for (int i = 0; i < n; i++) put(dashes[i]);
    put(offset);
    meta_end(w);
  }
};

}  // namespace

extern "C" {

// Coordinate systems
int vx_fspace_r(Plotter *p, double x0, double y0, double x1, double y1) {
  return api(p, "vx_fspace_r", [&] {
    if (!finite_args(p, x0, y0, x1, y1)) return -1;
    // An exact comparison that keeps space_matrix from dividing by zero, made before the record so
    // that a refused call leaves none.
    if (x0 == x1 || y0 == y1) return degenerate_space(p);
    record(p, reals('*', x0, y0, x1, y1));
    return set_matrix(p, space_matrix(x0, y0, x1, y1));
  });
}
int vx_space_r(Plotter *p, int x0, int y0, int x1, int y1) {
  return api(p, "vx_space_r", [&] {
    if (x0 == x1 || y0 == y1) return degenerate_space(p);
    record(p, ints('s', x0, y0, x1, y1));
    return set_matrix(p, space_matrix(x0, y0, x1, y1));
  });
}
int vx_fspace2_r(Plotter *p, double x0, double y0, double x1, double y1, double x2, double y2) {
  return api(p, "vx_fspace2_r", [&] {
    if (!finite_args(p, x0, y0, x1, y1, x2, y2)) return -1;
    Affine m;
    // Inverting before recording lets collinear corners be refused without a trace in the
    // metafile.
    if (!space2_matrix(x0, y0, x1, y1, x2, y2, &m)) return degenerate_space(p);
    record(p, reals(';', x0, y0, x1, y1, x2, y2));
    return set_matrix(p, m);
  });
}
int vx_space2_r(Plotter *p, int x0, int y0, int x1, int y1, int x2, int y2) {
  return api(p, "vx_space2_r", [&] {
    Affine m;
    if (!space2_matrix(x0, y0, x1, y1, x2, y2, &m)) return degenerate_space(p);
    record(p, ints(':', x0, y0, x1, y1, x2, y2));
    return set_matrix(p, m);
  });
}
int vx_fsetmatrix_r(Plotter *p, double m0, double m1, double m2, double m3, double m4, double m5) {
  return api(p, "vx_fsetmatrix_r", [&] {
    if (!finite_args(p, m0, m1, m2, m3, m4, m5)) return -1;
    Affine m{m0, m1, m2, m3, m4, m5};
    // Passing the singular matrix on only produces the report and the -1; returning here keeps it
    // from being recorded.
    if (m.det() == 0) return set_matrix(p, m);  // reports
    record(p, reals('j', m0, m1, m2, m3, m4, m5));
    return set_matrix(p, m);
  });
}
int vx_fconcat_r(Plotter *p, double m0, double m1, double m2, double m3, double m4, double m5) {
  return api(p, "vx_fconcat_r", [&] {
    if (!finite_args(p, m0, m1, m2, m3, m4, m5)) return -1;
    Affine m{m0, m1, m2, m3, m4, m5};
    // Tests the argument itself, not its product with the current map; set_matrix refuses it
    // without storing it.
    if (m.det() == 0) return set_matrix(p, m);  // reports
    record(p, reals('\\', m0, m1, m2, m3, m4, m5));
    return concat(p, m);
  });
}
int vx_frotate_r(Plotter *p, double theta) {
  return api(p, "vx_frotate_r", [&] {
    if (!finite_args(p, theta)) return -1;
    record(p, reals('V', theta));
    // theta is in degrees. At 90, c is about 0 and s is 1, so (1, 0) goes to (0, 1): positive
    // angles turn from the x axis towards the y axis.
    double r = theta * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
    return concat(p, Affine{c, s, -s, c, 0, 0});
  });
}
int vx_fscale_r(Plotter *p, double sx, double sy) {
  return api(p, "vx_fscale_r", [&] {
    if (!finite_args(p, sx, sy)) return -1;
    // A zero factor flattens an axis. The all-zero matrix has a zero determinant, so set_matrix
    // gives the usual report. Negative factors pass and mirror.
    if (sx == 0 || sy == 0) return set_matrix(p, Affine{0, 0, 0, 0, 0, 0});  // reports
    record(p, reals('X', sx, sy));
    return concat(p, Affine{sx, 0, 0, sy, 0, 0});
  });
}
int vx_ftranslate_r(Plotter *p, double tx, double ty) {
  return api(p, "vx_ftranslate_r", [&] {
    if (!finite_args(p, tx, ty)) return -1;
    record(p, reals('Q', tx, ty));
    return concat(p, Affine{1, 0, 0, 1, tx, ty});
  });
}

// Lines
int vx_linemod_r(Plotter *p, const char *mode) {
  return api(p, "vx_linemod_r", [&] {
    // An unknown name does not fail the call: it is reported, the default mode is set and 0 is
    // returned. The record gets the name as the caller wrote it.
    int m = lookup(p, line_modes, mode, "line mode");
    end_path_for_change(p);
    record(p, Text{'f', mode});
    p->st.line_mode = static_cast<LineMode>(m);
    p->st.user_dashes = false;
    return 0;
  });
}
int vx_flinewidth_r(Plotter *p, double width) {
  return api(p, "vx_flinewidth_r", [&] {
    if (!finite_args(p, width)) return -1;
    record(p, reals('0', width));
    return set_line_width(p, width);
  });
}
int vx_linewidth_r(Plotter *p, int width) {
  return api(p, "vx_linewidth_r", [&] {
    record(p, ints('W', width));
    return set_line_width(p, width);
  });
}
int vx_flinedash_r(Plotter *p, int n, const double *dashes, double offset) {
  return api(p, "vx_flinedash_r", [&] {
    if (!dashes_ok(p, n, dashes) || !finite_args(p, offset)) return -1;
    // The whole array is checked before anything is recorded or stored, so one bad length rejects
    // the call and keeps the old dashes.
    for (int i = 0; i < n; i++)
      if (!finite_args(p, dashes[i])) return -1;
    for (int i = 0; i < n; i++)
      if (dashes[i] < 0) {
        report(p, "%s: a dash array with a negative length is disregarded\n", report_name());
        return -1;
      }
    record(p, Dashes<double>{'w', n, dashes, offset});
    return set_dashes(p, n, dashes, offset);
  });
}
int vx_linedash_r(Plotter *p, int n, const int *dashes, int offset) {
  return api(p, "vx_linedash_r", [&] {
    if (!dashes_ok(p, n, dashes)) return -1;
    // The state keeps dashes as doubles, so the integers are converted here, while the record
    // below is still written from the original ints.
    std::vector<double> d(dashes, dashes + (n > 0 ? n : 0));
    for (double v : d)
      if (v < 0) {
        report(p, "%s: a dash array with a negative length is disregarded\n", report_name());
        return -1;
      }
    record(p, Dashes<int>{'d', n, dashes, offset});
    return set_dashes(p, n, d.data(), offset);
  });
}
int vx_capmod_r(Plotter *p, const char *mode) {
  return api(p, "vx_capmod_r", [&] {
    int m = lookup(p, cap_modes, mode, "cap style");
    end_path_for_change(p);
    record(p, Text{'K', mode});
    p->st.cap = static_cast<Cap>(m);
    return 0;
  });
}
int vx_joinmod_r(Plotter *p, const char *mode) {
  return api(p, "vx_joinmod_r", [&] {
    int m = lookup(p, join_modes, mode, "join style");
    end_path_for_change(p);
    record(p, Text{'J', mode});
    p->st.join = static_cast<Join>(m);
    return 0;
  });
}
int vx_fmiterlimit_r(Plotter *p, double limit) {
  return api(p, "vx_fmiterlimit_r", [&] {
    if (!finite_args(p, limit)) return -1;
    // Exactly 1 is accepted. A refusal comes before the path is ended, so it disturbs nothing.
    if (limit < 1) {
      report(p, "%s: a miter limit below 1 is disregarded\n", report_name());
      return -1;
    }
    end_path_for_change(p);
    record(p, reals('i', limit));
    p->st.miter_limit = limit;
    return 0;
  });
}

// Colours
int vx_pencolor_r(Plotter *p, int r, int g, int b) {
  return api(p, "vx_pencolor_r", [&] { return set_pen(p, color_from_ints(r, g, b)); });
}
int vx_pencolorname_r(Plotter *p, const char *name) {
  // An unknown name sets the pen to black; it does not keep the previous colour.
  return api(p, "vx_pencolorname_r", [&] { return set_pen(p, named_color(p, name, black)); });
}
int vx_fillcolor_r(Plotter *p, int r, int g, int b) {
  return api(p, "vx_fillcolor_r", [&] { return set_fill(p, color_from_ints(r, g, b)); });
}
int vx_fillcolorname_r(Plotter *p, const char *name) {
  return api(p, "vx_fillcolorname_r", [&] { return set_fill(p, named_color(p, name, black)); });
}
int vx_color_r(Plotter *p, int r, int g, int b) {
  return api(p, "vx_color_r", [&] { return set_both(p, color_from_ints(r, g, b)); });
}
int vx_colorname_r(Plotter *p, const char *name) {
  return api(p, "vx_colorname_r", [&] { return set_both(p, named_color(p, name, black)); });
}
int vx_filltype_r(Plotter *p, int level) {
  return api(p, "vx_filltype_r", [&] {
    // Keeps the low 16 bits, for the record as well as the state: 0x10001 becomes 1 and -1 becomes
    // 65535.
    level &= 0xFFFF;
    end_path_for_change(p);
    record(p, ints('L', level));
    p->st.fill_level = level;
    return 0;
  });
}
int vx_fillmod_r(Plotter *p, const char *mode) {
  return api(p, "vx_fillmod_r", [&] {
    int m = lookup(p, fill_modes, mode, "fill rule");
    end_path_for_change(p);
    record(p, Text{'g', mode});
    p->st.fill_rule = static_cast<FillRule>(m);
    return 0;
  });
}
int vx_pentype_r(Plotter *p, int type) {
  return api(p, "vx_pentype_r", [&] {
    // Reduced to 16 bits before recording, as for the fill level.
    type &= 0xFFFF;
    end_path_for_change(p);
    record(p, ints('h', type));
    p->st.pen_type = type;
    return 0;
  });
}
int vx_orientation_r(Plotter *p, int direction) {
  return api(p, "vx_orientation_r", [&] {
    end_path_for_change(p);
    record(p, ints('b', direction));
    // Only the sign counts, and 0 counts as positive. The record above keeps the caller's number:
    // -5 is recorded as -5 but stored as -1.
    p->st.orientation = direction < 0 ? -1 : 1;
    return 0;
  });
}

// The state stack
// Far deeper than any drawing nests its states; the limit keeps a stream
// of savestate calls (say, from a hostile metafile) from exhausting memory.
constexpr std::size_t max_saved_states = 100000;

int vx_savestate_r(Plotter *p) {
  return api(p, "vx_savestate_r", [&] {
    // Checked before the path is ended, so a refused call changes nothing. The 100000th save
    // succeeds and the next one fails.
    if (p->saved.size() >= max_saved_states) {
      report(p, "%s: a savestate beyond %zu nested states is disregarded\n", report_name(),
             max_saved_states);
      return -1;
    }
    end_path_for_change(p);
    record(p, ints('U'));
    // Pushes a copy; the current state stays in force and later changes do not reach the saved
    // one.
    p->saved.push_back(p->st);
    return 0;
  });
}
int vx_restorestate_r(Plotter *p) {
  return api(p, "vx_restorestate_r", [&] {
    if (p->saved.empty()) {
      report(p, "%s: a restorestate without a matching savestate is disregarded\n", report_name());
      return -1;
    }
    end_path_for_change(p);
    record(p, ints('O'));
    // The saved state is moved out, not copied, because its entry is popped at once; the move must
    // come before the pop, which destroys the entry.
    p->st = std::move(p->saved.back());
    p->saved.pop_back();
    // The restored state brings its own user_to_ndc, so this is needed just as after set_matrix.
    transformation_changed(p);
    return 0;
  });
}

}  // extern "C"
