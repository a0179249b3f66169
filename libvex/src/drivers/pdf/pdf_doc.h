// What the files of the "pdf" driver share: the document being written,
// its objects and their numbers, and the fonts it shows.
#ifndef VEX_DRIVERS_PDF_DOC_H
#define VEX_DRIVERS_PDF_DOC_H

#include <zlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "../fork_watch.h"
#include "../ps_out.h"

namespace vx {

constexpr int catalog_object = 1, pages_object = 2;

// One font dictionary of a font: 256 codes. The first face of a font
// shows its own 8-bit encoding (the bytes of a run); further faces hold
// the glyphs of the outlines beyond it, numbered as they come.
struct PdfFace {
  int object = 0;
  bool used[256] = {};
  std::string glyph[256];      // glyph names; the first face's come at the end
  char32_t unicode[256] = {};  // what each code shows, for the Unicode map
  short width[256] = {};       // thousandths of the em (further faces)
};

struct PdfFont {
  std::string name;  // the PostScript name
  std::vector<PdfFace> faces;
  std::unordered_map<std::string, std::pair<int, int>> beyond;  // glyph -> face, code
  int next_code = 256;  // the next free code of the last face
};

// An installed font that stands in for characters the PostScript fonts
// lack: a CID font whose two-byte codes are the font's glyph numbers,
// embedded as a TrueType subset.
struct PdfStandIn {
  int system = -1;  // its number among the stand-ins (text/system_fonts.h)
  int object = 0;   // the font dictionary
  std::map<unsigned, std::pair<char32_t, double>> glyphs;  // number -> character, width
};

// A second thread that compresses a large page while it is drawn. While
// it runs, only it touches the compressor and writes to the output; the
// drawing thread hands it chunks and waits for it to be idle before it
// touches either itself. In a child of fork the thread is gone
// (`orphaned`): the drawing thread compresses, as when no thread could be
// started, and the thread's state is kept, never ended or destroyed.
struct Packer {
  std::thread thread;
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::string> queue;
  bool busy = false, stop = false;
  bool started = false;  // the thread runs its loop (a fork waits for it)
  bool orphaned = false;
  ForkWatch watch;  // last: it stops watching before the rest goes
};

struct PdfDoc {
  std::FILE *out = nullptr;
  std::FILE *err = nullptr;
  // Set by whichever thread meets a lost write; the core asks for it after
  // each call, while the second thread may be writing.
  std::atomic<bool> failed{false};
  std::unordered_map<std::string, bool> outlines;  // fonts whose outlines can be read
  bool started = false;                            // the header is written
  std::uint64_t offset = 0;                        // bytes written so far
  std::vector<std::uint64_t> xref{0, 0, 0};        // offset of each object; 0 is unused
  std::vector<int> pages;                          // page objects, in order
  std::vector<PdfFont> fonts;
  std::vector<PdfStandIn> standins;
  double width = 612, height = 792;

  // The page being drawn.
  bool page_open = false;
  OutBuf o;            // content not yet compressed
  std::string packed;  // compressed content not yet written
  z_stream z{};
  bool z_ready = false;
  bool z_thorough = false;         // compressing at the level of simplified lines
  bool spilled = false;            // its stream object is being written
  std::size_t page_text = 0;       // bytes of content the page has made
  std::unique_ptr<Packer> packer;  // null until a page grows large
  int content_object = 0;
  int length_object = 0;                                     // its length, known at its end
  std::uint64_t content_at = 0;                              // where its object begins
  std::uint64_t content_start = 0;                           // where its data begins
  std::set<std::pair<std::size_t, std::size_t>> page_faces;  // font, face
  std::set<std::size_t> page_standins;

  // Graphics state in effect on the page.
  bool have_style = false;
  PaintStyle last;
  bool have_stroke = false, have_fill = false;
  Color16 stroke, fill;

  ~PdfDoc() {
    if (packer && packer->orphaned) {
      packer->watch.end();
      keep_for_good(packer.release());
    } else if (packer) {
      {
        std::lock_guard<std::mutex> lock(packer->m);
        packer->stop = true;
      }
      packer->cv.notify_all();
      packer->thread.join();
      packer->watch.end();
    }
    if (z_ready) deflateEnd(&z);
  }
};

// Writes bytes to the file, counting them; a failed write is kept in
// `failed` and nothing more is written.
void emit(PdfDoc &d, std::string_view s);
// The file's header, once.
void start(PdfDoc &d);
// A new object number; its place in the table is given by begin_object.
int new_object(PdfDoc &d);
void begin_object(PdfDoc &d, int n);
// "n 0 R".
void ref(OutBuf &o, int n);
// A stream object whose data is compressed whole; `dict_extra` goes into
// its dictionary.
void stream_object(PdfDoc &d, int n, std::string_view dict_extra, std::string_view data, int level);

// The face of a font, numbered when it is first shown.
PdfFace &face(PdfDoc &d, PdfFont &f, std::size_t k);
// The face and code of a glyph beyond the font's 8-bit encoding, or
// {0, -1} when the outlines lack it.
std::pair<int, int> beyond_code(PdfDoc &d, PdfFont &f, char32_t u);
// The font's dictionaries, descriptor, Unicode maps and embedded subset.
void write_font(PdfDoc &d, PdfFont &f);
// The same for a stand-in font.
void write_standin(PdfDoc &d, const PdfStandIn &s);

}  // namespace vx

#endif
