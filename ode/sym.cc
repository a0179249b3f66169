// Symbol records live for the whole run in one list, newest first; looking
// a name up always creates it.
#include "sym.h"

#include <cstdlib>
#include <cstring>

#include "expr.h"
#include "global.h"
#include "xmalloc.h"

bool samename(const symbol *sp, const char *s) { return std::strncmp(sp->name, s, NAMMAX) == 0; }

symbol *salloc() {
  symbol *sp = static_cast<symbol *>(xcalloc(1, sizeof(symbol)));
  sp->next = symtab;
  symtab = sp;
  return sp;
}

void sfree(symbol *sp) {
  if (sp == nullptr) return;
  efree(sp->expr);
  std::free(sp);
}

symbol *lookup(const char *name) {
  for (symbol *sp = symtab; sp != nullptr; sp = sp->next)
    if (samename(sp, name)) return sp;
  symbol *sp = salloc();
  std::memcpy(sp->name, name, strnlen(name, NAMMAX));
  return sp;
}

pcell *palloc() { return static_cast<pcell *>(xcalloc(1, sizeof(pcell))); }

void pfree(pcell *pp) {
  while (pp != nullptr) {
    pcell *next = pp->next;
    std::free(pp);
    pp = next;
  }
}
