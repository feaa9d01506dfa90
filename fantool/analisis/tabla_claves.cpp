/*
 * Holds the table's sizing, its doubling, and the table-driven Windows-1252 fold used whenever the
 * fast fold meets a non-ASCII byte.
 */
#include "fantool/analisis/tabla_claves.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/core/codigos.h"

namespace fan {

using uf::MemoriaGrande;

TablaClaves::TablaClaves(size_t previstas) {
  size_t n = 1024;
  while (n < previstas * 2) n *= 2;
  ranuras_.Reserva(n);
}

char* CopiaPlegadaLenta(char* destino, std::string_view pieza) {
  const unsigned char* t = uf::TablaMinusculasCp1252();
  const char* s = pieza.data();
  const size_t n = pieza.size();
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen plain ASCII bytes fold with arithmetic: A-Z gain 0x20.
  const __m128i antesA = _mm_set1_epi8('A' - 1), trasZ = _mm_set1_epi8('Z' + 1), bit = _mm_set1_epi8(0x20);
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // A byte with its top bit set sends the whole block through the table, since the arithmetic
    // folds only A-Z.
    if (_mm_movemask_epi8(v) != 0) {
      for (size_t k = i; k < i + 16; ++k) destino[k] = static_cast<char>(t[static_cast<unsigned char>(s[k])]);
      continue;
    }
    const __m128i mayus = _mm_and_si128(_mm_cmpgt_epi8(v, antesA), _mm_cmplt_epi8(v, trasZ));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + i), _mm_or_si128(v, _mm_and_si128(mayus, bit)));
  }
#endif
  for (; i < n; ++i) destino[i] = static_cast<char>(t[static_cast<unsigned char>(s[i])]);
  return destino + n;
}

void TablaClaves::Crece() {
  MemoriaGrande<Ranura> nuevas(ranuras_.size() * 2);
  const size_t mascara = nuevas.size() - 1;
  for (const Ranura& r : ranuras_) {
    if (r.id == kVacia) continue;
    // Each stored id and hash is probed in again from its new slot, so no key is rebuilt while
    // growing.
    size_t i = r.hash & mascara;
    while (nuevas[i].id != kVacia) i = (i + 1) & mascara;
    nuevas[i] = r;
  }
  ranuras_.swap(nuevas);
}

}  // namespace fan
