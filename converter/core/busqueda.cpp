#include "converter/core/busqueda.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "shared/core/ancho_vectores.h"

namespace conv {

size_t BuscaMarca(std::string_view texto, std::string_view aguja, size_t desde) {
  const size_t n = texto.size(), k = aguja.size();
  if (k < 2 || desde >= n || n - desde < k) return n;
  const char* const p = texto.data();
  size_t i = desde;
#if defined(__SSE2__)
  // Candidates are the positions whose byte is the mark's first and whose byte k-1 further on is
  // its last; only those are compared in full.
  const __m128i primero = _mm_set1_epi8(aguja.front()), ultimo = _mm_set1_epi8(aguja.back());
  // The candidates among the sixteen positions from i, one bit each.
  auto candidatos = [&](size_t i) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k - 1));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, primero), _mm_cmpeq_epi8(b, ultimo))));
  };
  // The first candidate of "m" (positions from i) that is the mark, or n.
  auto confirma = [&](size_t i, unsigned m) {
    for (; m; m &= m - 1) {
      const size_t j = i + static_cast<size_t>(__builtin_ctz(m));
      if (std::memcmp(p + j + 1, aguja.data() + 1, k - 2) == 0) return j;
    }
    return n;
  };
  if (n - i >= k - 1 + 16) {
    // Thirty-two positions a turn, one test of the candidates for both halves.
    for (; i + k - 1 + 32 <= n; i += 32)
      if (const unsigned m = candidatos(i) | (candidatos(i + 16) << 16))
        if (const size_t j = confirma(i, m); j < n) return j;
    for (; i + k - 1 + 16 <= n; i += 16)
      if (const size_t j = confirma(i, candidatos(i)); j < n) return j;
    // The last positions in one more sixteen, overlapping the ones already searched (none of
    // which matched), rather than one at a time.
    return i + k - 1 == n ? n : confirma(n - (k - 1) - 16, candidatos(n - (k - 1) - 16));
  }
#endif
  for (; i + k <= n; ++i) {
    if (p[i] == aguja.front() && std::memcmp(p + i, aguja.data(), k) == 0) return i;
  }
  return n;
}

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

// CopiaYBuscaMarca 64 positions a turn; the last bytes loaded and stored under a mask, so that
// nothing outside the text is read or written. Candidates as in the 32-position turns.
__attribute__((target("avx512f,avx512bw"))) size_t CopiaYBuscaMarca64(std::string_view texto,
                                                                      std::string_view aguja, char* destino) {
  const size_t n = texto.size(), k = aguja.size();
  const char* const p = texto.data();
  const __m512i primero = _mm512_set1_epi8(aguja[0]), segundo = _mm512_set1_epi8(aguja[1]);
  size_t hallada = n;
  for (size_t i = 0; i < n; i += 64) {
    const __mmask64 dentro = n - i >= 64 ? ~__mmask64{0} : (__mmask64{1} << (n - i)) - 1;
    const __m512i v = _mm512_maskz_loadu_epi8(dentro, p + i);
    _mm512_mask_storeu_epi8(destino + i, dentro, v);
    if (hallada != n) continue;
    if (uint64_t m = _mm512_cmpeq_epi8_mask(v, primero) & dentro) {
      m &= (_mm512_cmpeq_epi8_mask(v, segundo) >> 1) | (uint64_t{1} << 63);
      // The candidates compared byte by byte: a call here would make the compiler keep the
      // vectors above on the stack, and reload them every turn.
      for (; m; m &= m - 1) {
        const size_t j = i + static_cast<size_t>(__builtin_ctzll(m));
        if (j + k > n) continue;
        size_t q = 0;
        while (q < k && p[j + q] == aguja[q]) ++q;
        if (q == k) {
          hallada = j;
          break;
        }
      }
    }
  }
  return hallada;
}

}  // namespace

#endif

size_t CopiaYBuscaMarca(std::string_view texto, std::string_view aguja, char* destino, unsigned ancho) {
  const size_t n = texto.size(), k = aguja.size();
  const char* const p = texto.data();
#if defined(__x86_64__) && defined(__GNUC__)
  if (k >= 2 && uf::AnchoVectores(ancho) == 64) return CopiaYBuscaMarca64(texto, aguja, destino);
#else
  (void)ancho;
#endif
#if defined(__SSE2__)
  if (k >= 2 && n >= 32) {
    // Candidates are the positions whose byte is the mark's first and whose next byte is its
    // second; the last of a turn, whose next byte the turn does not hold, is always one. Only
    // the candidates are compared in full.
    const __m128i primero = _mm_set1_epi8(aguja[0]), segundo = _mm_set1_epi8(aguja[1]);
    auto candidatos = [&](__m128i a, __m128i b) {
      // Most turns hold no byte like the mark's first: one test tells.
      const __m128i pa = _mm_cmpeq_epi8(a, primero), pb = _mm_cmpeq_epi8(b, primero);
      if (!_mm_movemask_epi8(_mm_or_si128(pa, pb))) return uint32_t{0};
      const uint32_t x =
          static_cast<uint32_t>(_mm_movemask_epi8(pa)) | static_cast<uint32_t>(_mm_movemask_epi8(pb)) << 16;
      const uint32_t y = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, segundo))) |
                         static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, segundo))) << 16;
      return x & ((y >> 1) | 0x80000000u);
    };
    // The first candidate of "m" (positions from i) that is the mark, or n.
    auto confirma = [&](size_t i, uint32_t m) {
      for (; m; m &= m - 1) {
        const size_t j = i + static_cast<size_t>(__builtin_ctz(m));
        if (j + k <= n && std::memcmp(p + j, aguja.data(), k) == 0) return j;
      }
      return n;
    };
    size_t hallada = n;
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + i), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + i + 16), b);
      if (hallada == n)
        if (const uint32_t m = candidatos(a, b)) hallada = confirma(i, m);
    }
    if (i < n) {
      // The last bytes with the 32 that end the text, the positions already looked at left out.
      const size_t t = n - 32;
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + t));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + t + 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + t), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + t + 16), b);
      if (hallada == n)
        if (const uint32_t m = candidatos(a, b) & (~uint32_t{0} << (i - t))) hallada = confirma(t, m);
    }
    return hallada;
  }
#endif
  if (n) std::memcpy(destino, p, n);
  return BuscaMarca(texto, aguja, 0);
}

}  // namespace conv
