// Allocation that never returns null. A failure is fatal everywhere in the
// suite: no program tries to go on without the memory it asked for.
#include "xmalloc.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

namespace {

[[noreturn]] void out_of_memory() {
  std::perror("out of memory");
  std::exit(1);
}

// operator new, and so every standard container, comes here when the
// system refuses memory; errno still holds the system's reason.
void new_failed() { out_of_memory(); }

// A size no allocator could give (a vector asked for more elements than
// the address space holds, an array length that overflows) is thrown as an
// exception rather than tried; it is the same fault to a user.
std::terminate_handler previous_terminate = nullptr;

[[noreturn]] void uncaught() {
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::bad_alloc &) {
      errno = ENOMEM;
      out_of_memory();
    } catch (const std::length_error &) {
      errno = ENOMEM;
      out_of_memory();
    } catch (...) {
    }
  }
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

}  // namespace

void make_allocation_failure_fatal() {
  std::set_new_handler(new_failed);
  previous_terminate = std::set_terminate(uncaught);
}

void *xmalloc(std::size_t size) {
  void *p = std::malloc(size != 0 ? size : 1);
  if (p == nullptr) out_of_memory();
  return p;
}

void *xrealloc(void *block, std::size_t size) {
  void *p = block != nullptr ? std::realloc(block, size != 0 ? size : 1)
                             : std::malloc(size != 0 ? size : 1);
  if (p == nullptr) out_of_memory();
  return p;
}

void *xcalloc(std::size_t count, std::size_t size) {
  void *p = std::calloc(count != 0 ? count : 1, size != 0 ? size : 1);
  if (p == nullptr) out_of_memory();
  return p;
}
