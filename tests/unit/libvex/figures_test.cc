// The figure calls of the C interface: a format that does not redraw
// figures draws exactly what it would without them, a description that
// cannot be drawn is refused with a message, and "html" writes the figure's
// record, its data and the picture's parts.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "vex.h"

namespace {

struct Output {
  std::string out, err;
};

Output draw(const char *format, const std::function<void(Plotter *)> &body) {
  std::FILE *out = std::tmpfile(), *err = std::tmpfile();
  Plotter *p = vx_newpl_r(format, nullptr, out, err, nullptr);
  EXPECT_NE(p, nullptr);
  vx_openpl_r(p);
  vx_fspace_r(p, 0, 0, 100, 100);
  body(p);
  vx_closepl_r(p);
  vx_deletepl_r(p);
  auto read = [](std::FILE *f) {
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    std::fclose(f);
    return s;
  };
  return {read(out), read(err)};
}

vx_figure a_figure() {
  vx_figure f{};
  f.left = f.bottom = 20;
  f.right = f.top = 80;
  f.x = {0, 10, 0, 0, 2, 0, 0, 0};
  f.y = {0, 3, 1, 0, 1, 0, 0, 0};  // logarithmic: 1 to 1000
  f.grid_style = VX_GRID_BOX;
  f.tick_size = 0.02;
  f.subtick_size = 0.008;
  f.line_width = -1;
  f.font_size = 3;
  f.clip_mode = 1;
  return f;
}

void plot(Plotter *p, bool describe) {
  const double xy[] = {0, 0, 5, 1.5, 10, 3};
  vx_figure f = a_figure();
  if (describe) vx_beginfigure_r(p, &f);
  if (describe) vx_figurepart_r(p, VX_PART_FRAME);
  vx_fbox_r(p, 20, 20, 80, 80);
  if (describe) vx_figurepart_r(p, VX_PART_DATA);
  vx_pencolorname_r(p, "red");
  vx_fmove_r(p, 20, 20);
  vx_fcont_r(p, 50, 50);
  vx_fcont_r(p, 80, 80);
  vx_endpath_r(p);
  if (describe) {
    vx_figure_series s{};
    s.n = 3;
    s.xy = xy;
    s.joined = 1;
    s.marker = 3;
    s.marker_size = 2;
    s.label = "a \"quoted\" </script> name";
    EXPECT_EQ(vx_figureseries_r(p, &s), 0);
  }
  // the legend: its box, and the entry of the series
  if (describe) {
    EXPECT_EQ(vx_figurelegend_r(p, nullptr), 0);
  }
  vx_fbox_r(p, 60, 20, 80, 30);
  if (describe) {
    EXPECT_EQ(vx_figurelegend_r(p, "a \"quoted\" </script> name"), 0);
  }
  vx_fmove_r(p, 62, 25);
  vx_fcont_r(p, 66, 25);
  vx_endpath_r(p);
  if (describe) {
    EXPECT_EQ(vx_endfigure_r(p), 0);
  }
}

TEST(Figures, OtherFormatsDrawWhatIsDrawn) {
  for (const char *format : {"svg", "meta", "ps", "png"}) {
    Output plain = draw(format, [](Plotter *p) { plot(p, false); });
    Output described = draw(format, [](Plotter *p) { plot(p, true); });
    EXPECT_EQ(plain.out, described.out) << format;
    EXPECT_EQ(described.err, "") << format;
  }
}

TEST(Figures, OnlyHtmlRedrawsThem) {
  Output o = draw("svg", [](Plotter *p) { EXPECT_EQ(vx_havecap_r(p, "FIGURES"), 0); });
  o = draw("html", [](Plotter *p) { EXPECT_EQ(vx_havecap_r(p, "FIGURES"), 1); });
  o = draw("meta", [](Plotter *p) { EXPECT_EQ(vx_havecap_r(p, "FIGURES"), 0); });
}

// A legend's entry in html names the series that a click on it hides:
// those of the figure that bear its label.
TEST(Figures, HtmlLegendEntriesNameTheirSeries) {
  Output o = draw("html", [](Plotter *p) {
    vx_figure f = a_figure();
    ASSERT_EQ(vx_beginfigure_r(p, &f), 0);
    vx_figurepart_r(p, VX_PART_DATA);
    const double xy[] = {0, 0, 5, 1.5, 10, 3};
    const char *labels[] = {"sin", "cos", "sin"};
    for (const char *label : labels) {
      vx_figure_series s{};
      s.n = 3;
      s.xy = xy;
      s.joined = 1;
      s.label = label;
      vx_figureseries_r(p, &s);
    }
    vx_figurelegend_r(p, nullptr);
    vx_fbox_r(p, 60, 20, 80, 30);
    vx_figurelegend_r(p, "sin");
    vx_fbox_r(p, 61, 21, 62, 22);
    vx_figurelegend_r(p, "cos");
    vx_fbox_r(p, 61, 24, 62, 25);
    vx_figurelegend_r(p, "tan");
    vx_fbox_r(p, 61, 27, 62, 28);
    vx_endfigure_r(p);
    EXPECT_EQ(vx_figurelegend_r(p, "sin"), -1);  // no figure begun
  });
  EXPECT_NE(o.out.find("data-part=\"legend\">"), std::string::npos);
  EXPECT_NE(o.out.find("data-part=\"legend\" data-series=\"0 2\">"), std::string::npos);
  EXPECT_NE(o.out.find("data-part=\"legend\" data-series=\"1\">"), std::string::npos);
  EXPECT_NE(o.out.find("data-part=\"legend\" data-series=\"\">"), std::string::npos);
  EXPECT_NE(o.err.find("vx_figurelegend_r was called with no figure begun"), std::string::npos);
}

TEST(Figures, DescriptionsThatCannotBeDrawnAreRefused) {
  struct Case {
    const char *what;
    std::function<int(Plotter *)> call;
    const char *message;
  };
  const Case cases[] = {
      {"limits out of order",
       [](Plotter *p) {
         vx_figure f = a_figure();
         f.x.min = 10, f.x.max = 0;
         return vx_beginfigure_r(p, &f);
       },
       "vx_beginfigure_r was called with axis limits that do not span a range"},
      {"an unknown grid style",
       [](Plotter *p) {
         vx_figure f = a_figure();
         f.grid_style = 7;
         return vx_beginfigure_r(p, &f);
       },
       "an unknown grid style"},
      {"no figure", [](Plotter *p) { return vx_beginfigure_r(p, nullptr); }, "with no figure"},
      {"a part without a figure", [](Plotter *p) { return vx_figurepart_r(p, VX_PART_DATA); },
       "vx_figurepart_r was called with no figure begun"},
      {"an end without a figure", [](Plotter *p) { return vx_endfigure_r(p); },
       "vx_endfigure_r was called with no figure begun"},
      {"a series without points",
       [](Plotter *p) {
         vx_figure f = a_figure();
         vx_beginfigure_r(p, &f);
         vx_figure_series s{};
         s.n = 4;
         return vx_figureseries_r(p, &s);
       },
       "with no points"},
      {"two figures at once",
       [](Plotter *p) {
         vx_figure f = a_figure();
         vx_beginfigure_r(p, &f);
         return vx_beginfigure_r(p, &f);
       },
       "a figure already begun"},
  };
  for (const Case &c : cases)
    for (const char *format : {"html", "svg"}) {
      int result = 0;
      Output o = draw(format, [&](Plotter *p) { result = c.call(p); });
      EXPECT_LT(result, 0) << c.what << " in " << format;
      EXPECT_NE(o.err.find(c.message), std::string::npos) << c.what << ": " << o.err;
    }
}

TEST(Figures, HtmlHoldsTheRecordTheDataAndTheParts) {
  Output o = draw("html", [](Plotter *p) { plot(p, true); });
  EXPECT_EQ(o.err, "");
  const std::string &h = o.out;
  EXPECT_EQ(h.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(h.find("data-figure=\"0\" data-part=\"frame\""), std::string::npos);
  EXPECT_NE(h.find("data-figure=\"0\" data-part=\"data\""), std::string::npos);
  EXPECT_NE(h.find("id=\"vx-figures\""), std::string::npos);
  EXPECT_NE(h.find("id=\"vx-data\""), std::string::npos);
  // The name cannot end the script it stands in.
  EXPECT_NE(h.find("a \\\"quoted\\\" \\u003c/script\\u003e name"), std::string::npos);
  EXPECT_EQ(h.find("</script> name"), std::string::npos);
  EXPECT_NE(h.find("\"log\":1"), std::string::npos);
  EXPECT_NE(h.find("\"color\":\"#ff0000\""), std::string::npos);  // the series' pen
  EXPECT_NE(h.find("</html>\n"), std::string::npos);
  // A figure without a time axis says nothing of one.
  EXPECT_EQ(h.find("Time\":"), std::string::npos);
}

// A time axis is named with its zone for html (UTC as ""); its zone must be
// one of the system's tz database, and the call comes within a figure on a
// known axis. Every other format draws as it would without it.
TEST(Figures, TimeAxesNameTheirZone) {
  auto timed = [](Plotter *p) {
    vx_figure f = a_figure();
    f.y.log = 0;
    EXPECT_EQ(vx_figuretimeaxis_r(p, 'x', "UTC"), -1);  // no figure begun
    ASSERT_EQ(vx_beginfigure_r(p, &f), 0);
    EXPECT_EQ(vx_figuretimeaxis_r(p, 'x', "Europe/Berlin"), 0);
    EXPECT_EQ(vx_figuretimeaxis_r(p, 'y', nullptr), 0);
    EXPECT_EQ(vx_figuretimeaxis_r(p, 'z', nullptr), -1);
    for (const char *bad : {"Nowhere/City", "../../etc/passwd", "/usr/share/zoneinfo/UTC",
                            "Europe/Berlin\"", "Europe", ""})
      EXPECT_EQ(vx_figuretimeaxis_r(p, 'x', bad), bad[0] == '\0' ? 0 : -1) << bad;
    vx_figurepart_r(p, VX_PART_FRAME);
    vx_fbox_r(p, 20, 20, 80, 80);
    vx_endfigure_r(p);
  };
  Output o = draw("html", timed);
  // the last call for x ("") holds: UTC
  EXPECT_NE(o.out.find("\"xTime\":\"\",\"yTime\":\"\""), std::string::npos);
  EXPECT_NE(o.err.find("vx_figuretimeaxis_r was called with no figure begun"), std::string::npos);
  EXPECT_NE(o.err.find("vx_figuretimeaxis_r was called with an unknown time zone"),
            std::string::npos);
  EXPECT_NE(o.err.find("vx_figuretimeaxis_r was called with an axis that is neither"),
            std::string::npos);
  Output berlin = draw("html", [](Plotter *p) {
    vx_figure f = a_figure();
    f.y.log = 0;
    vx_beginfigure_r(p, &f);
    vx_figuretimeaxis_r(p, 'y', "Europe/Berlin");
    vx_endfigure_r(p);
  });
  EXPECT_NE(berlin.out.find("\"yTime\":\"Europe/Berlin\""), std::string::npos);
  EXPECT_EQ(berlin.out.find("\"xTime\""), std::string::npos);
  for (const char *format : {"svg", "meta"}) {
    Output plain = draw(format, [](Plotter *p) { vx_fbox_r(p, 20, 20, 80, 80); });
    Output described = draw(format, timed);
    EXPECT_EQ(plain.out, described.out) << format;
  }
}

}  // namespace

// Events come from a window only: every other format answers -1 without a
// word, and a call without an event to fill is refused with a message.
TEST(Events, OnlyTheWindowHasThem) {
  for (const char *format : {"png", "svg", "html", "meta"}) {
    Output o = draw(format, [](Plotter *p) {
      vx_event ev{};
      EXPECT_EQ(vx_havecap_r(p, "EVENTS"), 0);
      EXPECT_EQ(vx_waitevent_r(p, &ev, 0), -1);
      EXPECT_EQ(vx_detach_r(p), -1);
      EXPECT_EQ(vx_waitevent_r(p, nullptr, 0), -1);
    });
    EXPECT_NE(o.err.find("vx_waitevent_r was called with no event to fill"), std::string::npos)
        << format;
  }
  EXPECT_EQ(vx_waitevent_r(nullptr, nullptr, 0), -1);
  EXPECT_EQ(vx_detach_r(nullptr), -1);
}
