// The format table is the one description of each format: every row is
// served by its driver, each driver's capabilities agree with its
// operations, and the public table that the programs read is the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "drivers/registry.h"
#include "vex.h"

namespace {

TEST(FormatTable, EveryRowIsServed) {
  std::size_t n = 0;
  const vx::FormatEntry *rows = vx::format_table(&n);
  std::set<std::string> names;
  for (std::size_t i = 0; i < n; ++i) {
    const vx::FormatEntry &f = rows[i];
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(names.insert(f.name).second) << "a name is in two rows";
    EXPECT_EQ(vx::find_format(f.name), &f);
    if (f.kind == vx::kind_metafile)
      EXPECT_EQ(f.ops, nullptr);
    else {
      ASSERT_NE(f.ops, nullptr);
      EXPECT_TRUE(vx::driver_is_consistent(*f.ops));
    }
    // Each plotter is made (a format that connects does so only when a page
    // opens, so no display is needed here) and deleted without a page.
    std::FILE *out = std::tmpfile();
    Plotter *p = vx_newpl_r(f.name, nullptr, out, stderr, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(vx_deletepl_r(p), 0);
    std::fclose(out);
  }
  // A full build has every format of the suite.
  for (const char *name : {"X", "png", "pnm", "gif", "svg", "ps", "ai", "cgm", "fig", "pcl", "hpgl",
                           "regis", "tek", "sixel", "kitty", "pdf", "meta"})
    EXPECT_TRUE(names.count(name)) << name;
}

TEST(FormatTable, PublicTableMirrorsTheRows) {
  std::size_t n = 0;
  const vx::FormatEntry *rows = vx::format_table(&n);
  const vx_format_info *info = _vx_get_format_info();
  static const char *const kinds[] = {"bitmap", "vector", "screen", "terminal", "metafile"};
  for (std::size_t i = 0; i < n; ++i, ++info) {
    ASSERT_NE(info->name, nullptr);
    EXPECT_STREQ(info->name, rows[i].name);
    EXPECT_STREQ(info->kind, kinds[rows[i].kind]);
    EXPECT_EQ(info->connects != 0, rows[i].connects_on_open);
    EXPECT_EQ(info->help_list, static_cast<int>(rows[i].help));
    EXPECT_EQ(info->list_fonts != 0, rows[i].fonts != vx::fonts_none);
    EXPECT_EQ(info->help_fonts != 0, rows[i].fonts == vx::fonts_full);
  }
  EXPECT_EQ(info->name, nullptr);
  // Only the screen format reaches out when a page opens.
  EXPECT_EQ(vx::find_format("x")->connects_on_open, true);
  EXPECT_EQ(vx::find_format("png")->connects_on_open, false);
}

// Capabilities that need an operation are refused without it.
TEST(FormatTable, CapabilitiesNeedTheirOperations) {
  auto page_size = [](const vx_plotter_params *, double *, double *) {};
  auto create = [](std::FILE *, std::FILE *, const vx_plotter_params *) -> void * {
    return nullptr;
  };
  auto destroy = [](void *) {};
  auto text = [](void *, const vx::TextRun &) {};
  vx::DriverOps ops{.page_size = page_size, .create = create, .destroy = destroy};
  EXPECT_TRUE(vx::driver_is_consistent(ops));
  for (unsigned native : {vx::feature_ps_fonts, vx::feature_pcl_fonts, vx::feature_stick_fonts}) {
    ops.features = native;
    ops.draw_text = nullptr;
    EXPECT_FALSE(vx::driver_is_consistent(ops));
    ops.draw_text = text;
    EXPECT_TRUE(vx::driver_is_consistent(ops));
  }
  ops.features = vx::feature_extra_stick_fonts;
  EXPECT_FALSE(vx::driver_is_consistent(ops));
  ops = vx::DriverOps{.page_size = page_size, .create = create};
  EXPECT_FALSE(vx::driver_is_consistent(ops));
}

}  // namespace
