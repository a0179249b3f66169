#include "messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "plotter.h"

// Programs of the suite define their fixed name; the library uses it when
// present so that its messages read like the program's own.
extern const char *progname __attribute__((weak, visibility("default")));

namespace vx {

const char *report_name() {
  if (&progname != nullptr && progname != nullptr) return progname;
  return "libvex";
}

// Identical messages printed before the rest are only counted.
constexpr long long repeat_limit = 10;

void report(const vx_plotter *p, const char *fmt, ...) {
  if (p == nullptr || p->err == nullptr) return;
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  auto &kinds = p->messages;
  MessageKind *kind = nullptr;
  for (MessageKind &k : kinds)
    if (k.format == fmt && k.text == buf) kind = &k;
  if (kind == nullptr) kind = &kinds.emplace_back(MessageKind{fmt, 0, buf});
  if (++kind->count <= repeat_limit) std::fputs(buf, p->err);
}

// One line for each kind of message that was left out.
void report_suppressed(vx_plotter *p) {
  if (p->err == nullptr) return;
  for (const MessageKind &k : p->messages) {
    if (k.count <= repeat_limit) continue;
    // Quoted without the program name and the line end.
    std::string text = k.text;
    if (std::size_t colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::fprintf(p->err, "%s: %lld more messages like `%s' were suppressed\n", report_name(),
                 k.count - repeat_limit, text.c_str());
  }
  p->messages.clear();
}

}  // namespace vx
