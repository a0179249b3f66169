// The objects of a PDF file: numbered as they are made, placed in the
// cross-reference table as they are written.
#include "pdf_doc.h"

namespace vx {

void emit(PdfDoc &d, std::string_view s) {
  if (d.failed || s.empty()) return;
  if (d.out == nullptr || std::fwrite(s.data(), 1, s.size(), d.out) != s.size()) {
    d.failed = true;
    return;
  }
  d.offset += s.size();
}

void start(PdfDoc &d) {
  if (d.started) return;
  d.started = true;
  // The comment of high bytes tells transfer programs the file is binary.
  emit(d, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int new_object(PdfDoc &d) {
  d.xref.push_back(0);
  return static_cast<int>(d.xref.size() - 1);
}

void begin_object(PdfDoc &d, int n) {
  start(d);
  d.xref[static_cast<std::size_t>(n)] = d.offset;
  OutBuf h;
  h.integer(n);
  h.put(" 0 obj\n");
  emit(d, h.str());
}

void ref(OutBuf &o, int n) {
  o.integer(n);
  o.put(" 0 R");
}

// A stream object whose data is compressed whole.
void stream_object(PdfDoc &d, int n, std::string_view dict_extra, std::string_view data,
                   int level) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                reinterpret_cast<const Bytef *>(data.data()), static_cast<uLong>(data.size()),
                level) != Z_OK) {
    d.failed = true;
    return;
  }
  packed.resize(size);
  begin_object(d, n);
  OutBuf h;
  h.put("<< /Length ");
  h.integer(static_cast<long>(size));
  h.put(" /Filter /FlateDecode");
  h.put(dict_extra);
  h.put(" >>\nstream\n");
  emit(d, h.str());
  emit(d, packed);
  emit(d, "\nendstream\nendobj\n");
}

}  // namespace vx
