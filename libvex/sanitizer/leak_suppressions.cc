// Compiled into every program, test and fuzz target that links libvex, in
// the sanitizer and fuzzing builds only (see libvex/CMakeLists.txt): the
// leak checker asks the program for these. fontconfig loses a little memory
// while it parses its configuration files, a block that nothing refers to
// any more; libvex keeps the configuration it is given for the whole run
// and frees none of it, so nothing of libvex's own is hidden by this. Cairo
// is not listed: a surface or font that libvex forgot to destroy is Cairo's
// memory too, and must still be reported.
extern "C" __attribute__((used, visibility("default"))) const char *__lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

// The suppressed leak is not news: no summary of it on standard error.
extern "C" __attribute__((used, visibility("default"))) const char *__lsan_default_options() {
  return "print_suppressions=0";
}
