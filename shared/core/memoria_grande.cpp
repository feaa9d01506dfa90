#include "shared/core/memoria_grande.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace uf {

namespace {

constexpr size_t kPaginaGrande = size_t(2) << 20;

}  // namespace

void* ReservaGrande(size_t bytes) {
  // From an eighth of a big page on, the last one is taken whole: a table of 1.5 MB costs two big
  // pages at worst, against hundreds of small page faults. A small page's first touch costs some
  // microseconds (about 10 on the virtual machines measured), clearing a big one a few hundred:
  // 256 KB filled is already worth a big page.
  if (bytes < kPaginaGrande / 8) {
    void* p = std::malloc(bytes);
    if (!p) throw std::bad_alloc();
    return p;
  }
  // Whole 2 MB pages, on a 2 MB boundary, so that the kernel can back all of it with big pages.
  const size_t total = (bytes + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
  void* p = std::aligned_alloc(kPaginaGrande, total);
  if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  ::madvise(p, total, MADV_HUGEPAGE);  // advice only: without big pages the table works the same
#endif
  return p;
}

void LiberaGrande(void* p, size_t) noexcept { std::free(p); }

// Both kinds come from the C heap (malloc or aligned_alloc).
void LiberaBytes::operator()(char* p) const noexcept { std::free(p); }

BytesSinIniciar ReservaBytes(size_t bytes, bool grandes) {
  if (grandes) return BytesSinIniciar(static_cast<char*>(ReservaGrande(bytes)));
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) throw std::bad_alloc();
  return BytesSinIniciar(static_cast<char*>(p));
}

}  // namespace uf
