/* Null and failing output streams, in every format of the library's table,
   through the C interface alone:
   - vx_newpl_r refuses a null output stream for every format that writes
     bytes (all but the screen);
   - a stream that refuses bytes, at once or after a while, makes the call
     that meets the failure return a negative value, and every later call
     too, up to vx_deletepl_r; the libraries underneath add nothing of
     their own to the error stream;
   - memory running out inside a call is reported on the error stream as
     "out of memory" and the call returns a negative value (checked in a
     child process under an address-space limit, where that can be set). */
#define _GNU_SOURCE
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "vex.h"

static int failures = 0;

#define CHECK(cond, ...)                             \
  do {                                               \
    if (!(cond)) {                                   \
      fprintf(stderr, "streams_test: " __VA_ARGS__); \
      fputc('\n', stderr);                           \
      ++failures;                                    \
    }                                                \
  } while (0)

/* A stream that takes `room` bytes and then fails every write. */
struct limited {
  size_t room;
};

static ssize_t limited_write(void *cookie, const char *buf, size_t size) {
  struct limited *l = cookie;
  (void)buf;
  if (l->room == 0) {
    errno = ENOSPC;
    return -1;
  }
  size_t n = size < l->room ? size : l->room;
  l->room -= n;
  return (ssize_t)n;
}

static FILE *failing_stream(struct limited *l, size_t room) {
  l->room = room;
  cookie_io_functions_t io = {NULL, limited_write, NULL, NULL};
  FILE *f = fopencookie(l, "w", io);
  if (f != NULL) setvbuf(f, NULL, _IONBF, 0);
  return f;
}

/* One drawing call after another; `calls` counts them and `first_failed`
   is the number of the first that returned a negative value (0: none).
   After that one, every call must fail too. */
struct run {
  const char *format;
  int calls, first_failed, failed_late;
};

static void step(struct run *r, double result) {
  ++r->calls;
  if (result < 0 && r->first_failed == 0)
    r->first_failed = r->calls;
  else if (result >= 0 && r->first_failed != 0)
    r->failed_late = r->calls;
}

static void draw_pages(Plotter *p, struct run *r) {
  for (int page = 0; page < 2; ++page) {
    step(r, vx_openpl_r(p));
    step(r, vx_fspace_r(p, 0, 0, 100, 100));
    for (int i = 0; i < 400; ++i) {
      step(r, vx_fline_r(p, i % 100, 0, 100 - i % 100, 100));
      if (i % 50 == 0) {
        step(r, vx_fmove_r(p, 10, i % 100));
        step(r, vx_label_r(p, "a label that is long enough to fill some bytes"));
        step(r, vx_flushpl_r(p));
      }
    }
    step(r, vx_erase_r(p));
    step(r, vx_fcircle_r(p, 50, 50, 20));
    step(r, vx_closepl_r(p));
  }
}

static int is_screen(const vx_format_info *f) { return strcmp(f->kind, "screen") == 0; }

static void null_streams(void) {
  for (const vx_format_info *f = _vx_get_format_info(); f->name != NULL; ++f) {
    Plotter *p = vx_newpl_r(f->name, NULL, NULL, stderr, NULL);
    if (is_screen(f)) {
      /* The screen writes no bytes: no output stream is needed. */
      if (p != NULL) vx_deletepl_r(p);
      continue;
    }
    CHECK(p == NULL, "%s: a plotter was made for a null output stream", f->name);
    if (p != NULL) vx_deletepl_r(p);
  }
}

static void failing_streams(size_t room) {
  for (const vx_format_info *f = _vx_get_format_info(); f->name != NULL; ++f) {
    if (is_screen(f)) continue;
    struct limited l;
    FILE *out = failing_stream(&l, room);
    char *messages = NULL;
    size_t messages_size = 0;
    FILE *err = open_memstream(&messages, &messages_size);
    PlotterParams *params = vx_newplparams();
    vx_setplparam(params, "BITMAPSIZE", "200x200");
    Plotter *p = vx_newpl_r(f->name, NULL, out, err, params);
    vx_deleteplparams(params);
    CHECK(p != NULL, "%s: no plotter for a stream that fails", f->name);
    if (p == NULL) continue;
    struct run r = {f->name, 0, 0, 0};
    draw_pages(p, &r);
    step(&r, vx_deletepl_r(p));
    fclose(err);
    fclose(out);
    CHECK(r.first_failed != 0, "%s (room %zu): no call saw the lost output", f->name, room);
    CHECK(r.failed_late == 0, "%s (room %zu): call %d succeeded after call %d had failed", f->name,
          room, r.failed_late, r.first_failed);
    /* Streamed formats meet the failure while drawing, not only at the end. */
    if (strcmp(f->name, "meta") == 0 || strcmp(f->name, "tek") == 0 ||
        strcmp(f->name, "regis") == 0)
      CHECK(r.first_failed < r.calls, "%s (room %zu): the failure was seen only at deletion",
            f->name, room);
    /* Only the library's own words reach the error stream: no libpng,
       giflib or other library text. */
    for (char *line = messages; line != NULL && *line != '\0';) {
      CHECK(strncmp(line, "libvex: ", 8) == 0, "%s: a foreign message: %s", f->name, line);
      char *next = strchr(line, '\n');
      line = next != NULL ? next + 1 : NULL;
    }
    free(messages);
  }
}

/* A dash array of 50 million entries, with the address space limited to
   little more than the process already has: the library cannot copy it,
   so the call returns a negative value with "out of memory" on the error
   stream, later calls on that plotter fail too, and the process goes on
   (no exception, no abort). */
static void out_of_memory(void) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  /* The sanitizers reserve address space of their own: no limit applies. */
  return;
#else
  fflush(NULL);
  const pid_t child = fork();
  if (child == 0) {
    const int n = 50 * 1000 * 1000;
    double *dashes = calloc((size_t)n, sizeof *dashes); /* untouched: costs no memory yet */
    FILE *err = tmpfile();
    FILE *out = fopen("/dev/null", "w");
    Plotter *p = vx_newpl_r("svg", NULL, out, err, NULL);
    if (dashes == NULL || err == NULL || out == NULL || p == NULL || vx_openpl_r(p) < 0) _exit(3);
    unsigned long pages = 0;
    FILE *statm = fopen("/proc/self/statm", "r");
    if (statm == NULL || fscanf(statm, "%lu", &pages) != 1) _exit(3);
    fclose(statm);
    const rlim_t now = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE);
    struct rlimit limit = {now + (64u << 20), now + (64u << 20)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    const int labelled = vx_flinedash_r(p, n, dashes, 0);
    const int later = vx_fline_r(p, 0, 0, 1, 1);
    vx_deletepl_r(p);
    char text[200] = "";
    rewind(err);
    size_t got = fread(text, 1, sizeof text - 1, err);
    text[got] = '\0';
    if (labelled >= 0) _exit(5);
    if (later >= 0) _exit(6);
    if (strstr(text, "libvex: error: out of memory") == NULL) _exit(7);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0,
        "a call that ran out of memory ended with status %d (signal %d)",
        WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0);
#endif
}

int main(void) {
  null_streams();
  failing_streams(0);
  failing_streams(300);
  out_of_memory();
  if (failures == 0) printf("streams_test: null, failing and exhausted outputs handled\n");
  return failures == 0 ? 0 : 1;
}
