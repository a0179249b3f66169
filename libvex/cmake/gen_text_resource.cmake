# Turns a text file into a C++ source that defines it as one string:
#   cmake -DIN=file -DOUT=file.cc -DNAME=symbol -P gen_text_resource.cmake
# The text must not hold the raw-string delimiter )vxres".
file(READ ${IN} text)
string(FIND "${text}" ")vxres\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the delimiter )vxres\"")
endif()
file(WRITE ${OUT}.tmp "// Generated from ${IN}; do not edit.\nnamespace vx {\nextern const char ${NAME}[];\nconst char ${NAME}[] = R\"vxres(${text})vxres\";\n}  // namespace vx\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
