# Turns an X11 rgb.txt into a sorted C++ table of colour names. Names are
# stored normalised (lower case, no blanks) so that "Alice Blue", "aliceblue"
# and "AliceBlue" all find the same entry; the first spelling of a name wins.
file(STRINGS ${IN} lines)
set(entries "")
set(seen "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+(.+)$")
    set(r ${CMAKE_MATCH_1})
    set(g ${CMAKE_MATCH_2})
    set(b ${CMAKE_MATCH_3})
    string(TOLOWER "${CMAKE_MATCH_4}" name)
    string(REGEX REPLACE "[ \t]" "" name "${name}")
    if(name STREQUAL "" OR name MATCHES "[^a-z0-9]")
      continue()
    endif()
    list(FIND seen "${name}" found)
    if(found EQUAL -1)
      list(APPEND seen "${name}")
      list(APPEND entries "${name}!${r}!${g}!${b}")
    endif()
  endif()
endforeach()
list(SORT entries)
set(body "")
list(LENGTH entries count)
foreach(e IN LISTS entries)
  string(REPLACE "!" ";" parts "${e}")
  list(GET parts 0 n)
  list(GET parts 1 r)
  list(GET parts 2 g)
  list(GET parts 3 b)
  string(APPEND body "  {\"${n}\", ${r}, ${g}, ${b}},\n")
endforeach()
file(WRITE ${OUT}.tmp "// Generated from ${IN} at build time; do not edit.
#include \"color.h\"

namespace vx {

const ColorName color_names[] = {
${body}};
const int color_name_count = ${count};

}  // namespace vx
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
