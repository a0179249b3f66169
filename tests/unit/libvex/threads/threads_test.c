/* One plotter per thread: 16 threads, each with a plotter of its own, draw
   the same picture into memory streams in several formats at once, from a
   cold start (nothing built on first use has been built yet). Every output
   must be byte for byte what a serial run writes afterwards. Then a child
   of fork ends a png and a pdf page that it inherited while their threads
   were painting and compressing it, without waiting for them, and writes
   what the parent writes; and four threads draw live kitty pages, whose
   sender threads start and end with each page. Run under ThreadSanitizer too (the
   thread-sanitizer build). Plain C and the public interface only, as a
   program that links libvex.so.2 would use it. */
#define _GNU_SOURCE
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vex.h"

enum { thread_count = 16 };

static const char *const formats[] = {"svg", "ps", "png", "gif", "sixel", "meta", "fig", "hpgl"};
enum { format_count = sizeof formats / sizeof formats[0] };

struct output {
  char *bytes;
  size_t size;
  int status; /* 0, or the first negative result of a call */
};

static void check(struct output *o, int result) {
  if (result < 0 && o->status == 0) o->status = result;
}

/* A dashed zigzag of many points, which the bitmap formats paint on
   threads of their own, as they do many markers. */
static void zigzag(Plotter *p, struct output *o, double from) {
  check(o, vx_linemod_r(p, "shortdashed"));
  check(o, vx_fmove_r(p, 5, from));
  for (int i = 1; i <= 36000; ++i)
    check(o, vx_fcont_r(p, 5 + 90.0 * i / 36000, from + (i % 7) * 4.0));
  check(o, vx_endpath_r(p));
}

/* A filled and outlined polygon of 5000 scattered vertices, whose edges
   cross every row many times: the bitmap formats fill it on threads of
   their own while its outline is painted. */
static void scatter_fill(Plotter *p, struct output *o) {
  check(o, vx_filltype_r(p, 1));
  unsigned s = 5;
  for (int i = 0; i < 5000; ++i) {
    s = s * 1103515245u + 12345u;
    const double x = 5 + 90.0 * ((s >> 8) & 0xffff) / 65535;
    s = s * 1103515245u + 12345u;
    const double y = 5 + 90.0 * ((s >> 8) & 0xffff) / 65535;
    check(o, i == 0 ? vx_fmove_r(p, x, y) : vx_fcont_r(p, x, y));
  }
  check(o, vx_endpath_r(p));
  check(o, vx_filltype_r(p, 0));
}

/* Stroke and PostScript fonts, escapes, markers, fills, dashes, curves;
   with `many`, long dashed lines under and over a fill, and a large
   scattered fill. With `keep_open` the page is left open. */
static void draw(Plotter *p, struct output *o, int many, int keep_open) {
  check(o, vx_openpl_r(p));
  check(o, vx_fspace_r(p, 0, 0, 100, 100));
  if (many) {
    scatter_fill(p, o);
    zigzag(p, o, 55);
    for (int i = 0; i < 8000; ++i)
      check(o, vx_fmarker_r(p, 5 + (i * 37) % 90, 5 + (i * 53) % 90, 4, 2));
  }
  check(o, vx_pencolorname_r(p, "blue"));
  check(o, vx_linemod_r(p, "dotdashed"));
  check(o, vx_fline_r(p, 5, 5, 95, 30));
  const double dashes[] = {4, 2, 1, 2};
  check(o, vx_flinedash_r(p, 4, dashes, 1));
  check(o, vx_fbezier3_r(p, 5, 40, 30, 90, 60, 0, 95, 45));
  check(o, vx_linemod_r(p, "solid"));
  check(o, vx_fillcolorname_r(p, "orange"));
  check(o, vx_filltype_r(p, 1));
  check(o, vx_fbox_r(p, 10, 60, 30, 80));
  check(o, vx_filltype_r(p, 0x8000));
  check(o, vx_fcircle_r(p, 50, 70, 10));
  check(o, vx_filltype_r(p, 0));
  for (int type = 1; type <= 31; type += 5) check(o, vx_fmarker_r(p, 10 + 2.8 * type, 50, type, 4));
  check(o, vx_fmarker_r(p, 90, 50, 'A', 5));
  check(o, vx_pencolorname_r(p, "black"));
  check(o, vx_fontname_r(p, "HersheySerif") < 0 ? -1 : 0);
  check(o, vx_ffontsize_r(p, 5) < 0 ? -1 : 0);
  check(o, vx_fmove_r(p, 50, 92));
  check(o, vx_alabel_r(p, 'c', 'c', "Stroke x\\sp2\\ep \\*a"));
  check(o, vx_fontname_r(p, "Helvetica") < 0 ? -1 : 0);
  check(o, vx_fmove_r(p, 50, 20));
  /* Subscript zero and a snowman come from an installed font. */
  check(o, vx_alabel_r(p, 'c', 'b', "Helvetica label x\xe2\x82\x80 \xe2\x98\x83"));
  check(o, vx_fontname_r(p, "Times-Italic") < 0 ? -1 : 0);
  check(o, vx_ftextangle_r(p, 30) < 0 ? -1 : 0);
  check(o, vx_fmove_r(p, 20, 10));
  check(o, vx_label_r(p, "Times at 30\\de"));
  if (many) zigzag(p, o, 5);
  if (!keep_open) check(o, vx_closepl_r(p));
}

/* The plotter of one output, drawing into memory through *out. */
static Plotter *start_output(struct output *o, const char *format, FILE **out) {
  *out = open_memstream(&o->bytes, &o->size);
  if (*out == NULL) {
    o->status = -100;
    return NULL;
  }
  PlotterParams *params = vx_newplparams();
  vx_setplparam(params, "BITMAPSIZE", "300x300");
  Plotter *p = vx_newpl_r(format, NULL, *out, stderr, params);
  vx_deleteplparams(params);
  if (p == NULL) o->status = -101;
  return p;
}

static struct output render(const char *format) {
  struct output o = {NULL, 0, 0};
  FILE *out;
  Plotter *p = start_output(&o, format, &out);
  if (p != NULL) {
    draw(p, &o,
         strcmp(format, "png") == 0 || strcmp(format, "gif") == 0 || strcmp(format, "sixel") == 0,
         0);
    check(&o, vx_deletepl_r(p));
  }
  if (out != NULL) fclose(out);
  return o;
}

/* Forks with a page open whose threads are at work; the child ends the page
   (or is killed after 20 seconds) and must write what the serial run
   writes, and so must the parent. 0 when both do. */
static int fork_while_drawing(const char *format) {
  struct output serial = {NULL, 0, 0};
  FILE *out;
  Plotter *p = start_output(&serial, format, &out);
  if (p == NULL) return 1;
  draw(p, &serial, 1, 0);
  check(&serial, vx_deletepl_r(p));
  fclose(out);
  struct output o = {NULL, 0, 0};
  p = start_output(&o, format, &out);
  if (p == NULL) return 1;
  draw(p, &o, 1, 1);
  fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    alarm(20);
    check(&o, vx_closepl_r(p));
    check(&o, vx_deletepl_r(p));
    fclose(out);
    _exit(o.status == 0 && o.size == serial.size && memcmp(o.bytes, serial.bytes, o.size) == 0 ? 0
                                                                                               : 1);
  }
  check(&o, vx_closepl_r(p));
  check(&o, vx_deletepl_r(p));
  fclose(out);
  int status = 0, failures = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    fprintf(stderr, "threads_test: the child of a fork did not end its %s page (status %d)\n",
            format, status);
    ++failures;
  }
  if (o.status != 0 || o.size != serial.size || memcmp(o.bytes, serial.bytes, o.size) != 0) {
    fprintf(stderr, "threads_test: after the fork the parent wrote a different %s\n", format);
    ++failures;
  }
  free(o.bytes);
  free(serial.bytes);
  return failures;
}

/* A terminal picture format drawn live: each page is flushed while its
   painting threads work, which starts the sender thread, and goes on; the
   end of the page ends both. What is sent depends on the timing, so only
   the status is checked. */
static void *live_pages(void *arg) {
  struct output *o = arg;
  FILE *out;
  Plotter *p = start_output(o, "kitty", &out);
  if (p != NULL) {
    for (int page = 0; page < 2; ++page) {
      check(o, vx_openpl_r(p));
      check(o, vx_fspace_r(p, 0, 0, 100, 100));
      zigzag(p, o, 55);
      check(o, vx_flushpl_r(p));
      for (int i = 0; i < 8000; ++i)
        check(o, vx_fmarker_r(p, 5 + (i * 37) % 90, 5 + (i * 53) % 90, 4, 2));
      check(o, vx_flushpl_r(p));
      zigzag(p, o, 5);
      check(o, vx_closepl_r(p));
    }
    check(o, vx_deletepl_r(p));
  }
  if (out != NULL) fclose(out);
  return NULL;
}

static pthread_barrier_t start;
static struct output results[thread_count][format_count];

static void *worker(void *arg) {
  struct output *mine = arg;
  pthread_barrier_wait(&start);
  /* Threads take the formats in different orders, so that different
     formats build the shared tables first. */
  const int offset = (int)(mine - results[0]) / format_count;
  for (int k = 0; k < format_count; ++k) {
    const int i = (k + offset) % format_count;
    mine[i] = render(formats[i]);
  }
  return NULL;
}

int main(void) {
  pthread_t threads[thread_count];
  pthread_barrier_init(&start, NULL, thread_count);
  for (int t = 0; t < thread_count; ++t)
    if (pthread_create(&threads[t], NULL, worker, results[t]) != 0) {
      fprintf(stderr, "threads_test: a thread could not be started\n");
      return 1;
    }
  for (int t = 0; t < thread_count; ++t) pthread_join(threads[t], NULL);
  pthread_barrier_destroy(&start);

  int failures = 0;
  for (int i = 0; i < format_count; ++i) {
    struct output serial = render(formats[i]);
    if (serial.status != 0 || serial.size < 100) {
      fprintf(stderr, "threads_test: the serial %s run failed (%d, %zu bytes)\n", formats[i],
              serial.status, serial.size);
      ++failures;
    }
    for (int t = 0; t < thread_count; ++t) {
      const struct output *o = &results[t][i];
      if (o->status != 0 || o->size != serial.size ||
          memcmp(o->bytes, serial.bytes, o->size) != 0) {
        fprintf(stderr, "threads_test: thread %d wrote a different %s (%zu bytes, serial %zu)\n", t,
                formats[i], o->size, serial.size);
        ++failures;
      }
      free(o->bytes);
    }
    free(serial.bytes);
  }
  failures += fork_while_drawing("png") + fork_while_drawing("pdf");

  enum { live_count = 4 };
  pthread_t live[live_count];
  struct output live_out[live_count];
  memset(live_out, 0, sizeof live_out);
  for (int t = 0; t < live_count; ++t)
    if (pthread_create(&live[t], NULL, live_pages, &live_out[t]) != 0) {
      fprintf(stderr, "threads_test: a thread could not be started\n");
      return 1;
    }
  for (int t = 0; t < live_count; ++t) {
    pthread_join(live[t], NULL);
    if (live_out[t].status != 0 || live_out[t].size < 100) {
      fprintf(stderr, "threads_test: live kitty pages on thread %d failed (%d, %zu bytes)\n", t,
              live_out[t].status, live_out[t].size);
      ++failures;
    }
    free(live_out[t].bytes);
  }
  if (failures == 0)
    printf("threads_test: %d threads x %d formats agree with a serial run\n", thread_count,
           format_count);
  return failures == 0 ? 0 : 1;
}
