#include "shared/core/memoria_grande.h"

#include <cstdint>
#include <new>
#include <vector>

#include <gtest/gtest.h>

namespace uf {
namespace {

struct Par {
  uint32_t a = 7, b = 9;
};

// Below and above the size of a big page: every element set to T{}, big ones on a 2 MB boundary.
TEST(MemoriaGrande, ElementosIniciadosYAlineados) {
  for (const size_t n : {size_t{1}, size_t{1000}, (size_t{2} << 20) / sizeof(Par) + 3}) {
    MemoriaGrande<Par> m(n);
    ASSERT_EQ(m.size(), n);
    size_t distintos = 0;
    for (const Par& p : m) distintos += p.a != 7 || p.b != 9;
    EXPECT_EQ(distintos, 0u) << n;
    if (n * sizeof(Par) >= (size_t{2} << 20)) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(m.begin()) % (size_t{2} << 20), 0u);
    }
  }
}

// A count whose size in bytes does not fit is refused, not wrapped round to a small block.
TEST(MemoriaGrande, TamanoQueDesbordaSeRechaza) {
  MemoriaGrande<Par> m;
  EXPECT_THROW(m.Reserva(SIZE_MAX / 4), std::bad_alloc);
  EXPECT_TRUE(m.empty());
  AsignadorGrande<Par> asignador;
  EXPECT_THROW(asignador.allocate(SIZE_MAX / 4), std::bad_alloc);
}

// A vector over the allocator keeps what it holds across growths past the big page.
TEST(MemoriaGrande, VectorConElAsignador) {
  std::vector<uint64_t, AsignadorGrande<uint64_t>> v;
  for (uint64_t i = 0; i < 600000; ++i) v.push_back(i * 3);
  for (uint64_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i], i * 3);
}

}  // namespace
}  // namespace uf
