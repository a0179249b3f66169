/*
 * Opens a file and rejects a directory by checking the stream just opened, not the name.
 */
#include "input.h"

#include <cerrno>
#include <sys/stat.h>

std::FILE *open_input(const char *name, const char *mode) {
  std::FILE *stream = std::fopen(name, mode);
  struct stat info;
  if (stream != nullptr && fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    // Set after fclose, which may itself change errno.
    errno = EISDIR;
    return nullptr;
  }
  return stream;
}
