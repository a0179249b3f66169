# Writes the Hershey font files FILES (comma-separated; in DIR, each
# NAME.jhf) into OUT as
# raw string literals: one entry of vx::hershey_files per file.
string(REPLACE "," ";" FILES "${FILES}")
set(body "// Generated from hershey-fonts-data; do not edit.\n#include \"text/hershey.h\"\nnamespace vx {\nconst HersheyFile hershey_files[] = {\n")
foreach(f IN LISTS FILES)
  file(READ ${DIR}/${f}.jhf content)
  string(APPEND body "  {\"${f}\", R\"jhf(${content})jhf\"},\n")
endforeach()
string(APPEND body "  {nullptr, nullptr}};\n}  // namespace vx\n")
file(WRITE ${OUT}.tmp "${body}")
file(RENAME ${OUT}.tmp ${OUT})
