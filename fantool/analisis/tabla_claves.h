#pragma once
// A hash set of keys that are not stored: each entry keeps only a 32-bit id from which the caller
// rebuilds its key when two hashes meet. A million keys cost about 8 MB, whatever their length.

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/core/memoria_grande.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fan {

class TablaClaves {
 public:
  // "previstas": how many keys are expected (the table grows past it when needed).
  explicit TablaClaves(size_t previstas = 0);

  // Up to this many bytes of key; longer keys are the caller's fault.
  static constexpr size_t kMaxClave = 128;
  struct Buffer {
    char c[kMaxClave];
  };

  struct Resultado {
    uint32_t* id;  // the id held for the key (valid until the next call)
    bool nueva;    // true when the key was not there and "id" was stored
  };

  // Looks "clave" up; stores "id" for it when absent. "reconstruye(id, buffer)" must return the
  // key of an id already stored (a view into the buffer or elsewhere).
  template <class Reconstruye>
  Resultado BuscaOInserta(std::string_view clave, uint32_t id, Reconstruye&& reconstruye) {
    return BuscaOInserta(clave, Hash(clave), id, reconstruye);
  }
  // The same with the key's Hash() worked out already.
  template <class Reconstruye>
  Resultado BuscaOInserta(std::string_view clave, uint32_t h32, uint32_t id, Reconstruye&& reconstruye) {
    Buffer buffer;
    return Inserta(h32, id, [&](uint32_t otro) { return reconstruye(otro, buffer) == clave; });
  }
  // The same when the caller would rather not build the key until a hash meets another:
  // "igual(otro)" tells whether the key of the stored id "otro" equals the one looked up.
  template <class Igual>
  Resultado Inserta(uint32_t h32, uint32_t id, Igual&& igual) {
    if ((usadas_ + 1) * 2 > ranuras_.size()) Crece();
    const size_t mascara = ranuras_.size() - 1;
    for (size_t i = h32 & mascara;; i = (i + 1) & mascara) {
      Ranura& r = ranuras_[i];
      if (r.id == kVacia) {
        r = {id, h32};
        ++usadas_;
        return {&r.id, true};
      }
      if (r.hash == h32 && igual(r.id)) return {&r.id, false};
    }
  }

  // Every stored (id, hash), in slot order.
  template <class F>
  void ParaCada(F&& f) const {
    for (const Ranura& r : ranuras_)
      if (r.id != kVacia) f(r.id, r.hash);
  }

  // The id held for "clave", or nullopt.
  template <class Reconstruye>
  std::optional<uint32_t> Busca(std::string_view clave, Reconstruye&& reconstruye) const {
    if (ranuras_.empty()) return std::nullopt;
    const uint32_t h32 = Hash(clave);
    const size_t mascara = ranuras_.size() - 1;
    Buffer buffer;
    for (size_t i = h32 & mascara;; i = (i + 1) & mascara) {
      const Ranura& r = ranuras_[i];
      if (r.id == kVacia) return std::nullopt;
      if (r.hash == h32 && reconstruye(r.id, buffer) == clave) return r.id;
    }
  }

  size_t size() const { return usadas_; }

  void swap(TablaClaves& otra) noexcept {
    ranuras_.swap(otra.ranuras_);
    std::swap(usadas_, otra.usadas_);
  }

  // Asks the processor for the slot of a key about to be looked up, so that a run of lookups does
  // not wait for memory one after another.
  void Anticipa(uint32_t h32) const { __builtin_prefetch(&ranuras_[h32 & (ranuras_.size() - 1)]); }

 private:
  static constexpr uint32_t kVacia = UINT32_MAX;
  struct Ranura {
    uint32_t id = kVacia;
    uint32_t hash = 0;
  };
  // Thirty-two bytes a turn in two independent lanes, each folding sixteen bytes with one wide
  // multiplication (both halves of the 128-bit product kept), so that the multiplications of a
  // key do not wait for one another; the last bytes are read as the words that end the key
  // (overlapping what was read already; the length is mixed in) rather than copied into a zeroed
  // word.
 public:
  static uint32_t Hash(std::string_view clave) {
    const char* p = clave.data();
    const size_t n = clave.size();
    auto palabra = [](const char* x) {
      uint64_t w;
      std::memcpy(&w, x, 8);
      return w;
    };
    auto media = [](const char* x) {
      uint32_t w;
      std::memcpy(&w, x, 4);
      return uint64_t{w};
    };
    auto mezcla = [](uint64_t x, uint64_t y) {
      const unsigned __int128 r = static_cast<unsigned __int128>(x) * y;
      return static_cast<uint64_t>(r) ^ static_cast<uint64_t>(r >> 64);
    };
    constexpr uint64_t k0 = 0xA0761D6478BD642Full, k1 = 0xE7037ED1A0B428DBull, k2 = 0x8EBC6AF09C88C6E3ull;
    uint64_t a = 0x243F6A8885A308D3ull ^ n, b = 0x13198A2E03707344ull;
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
      a = mezcla(palabra(p + i) ^ k0, palabra(p + i + 8) ^ a);
      b = mezcla(palabra(p + i + 16) ^ k1, palabra(p + i + 24) ^ b);
    }
    if (n - i >= 16) a = mezcla(palabra(p + i) ^ k0, palabra(p + i + 8) ^ a), i += 16;
    if (i < n) {
      uint64_t x, y;
      if (n >= 16) {
        x = palabra(p + n - 16), y = palabra(p + n - 8);
      } else if (n >= 8) {
        x = palabra(p), y = palabra(p + n - 8);
      } else if (n >= 4) {
        x = media(p), y = media(p + n - 4);
      } else {
        const auto byte = [&](size_t k) { return uint64_t{static_cast<unsigned char>(p[k])}; };
        x = byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16, y = 0;
      }
      b = mezcla(x ^ k2, y ^ b);
    }
    return static_cast<uint32_t>(mezcla(a ^ k1, b ^ k2) >> 32);
  }

 private:
  void Crece();

  uf::MemoriaGrande<Ranura> ranuras_;
  size_t usadas_ = 0;
};

// Copies "pieza" to "destino" with Windows-1252 letter case folded to lower case; returns the end.
char* CopiaPlegadaLenta(char* destino, std::string_view pieza);

#if defined(__SSE2__)
namespace detalle {
// Sixteen bytes of "s" folded into "d" with arithmetic (A-Z gain 0x20); non-zero when one of
// them is not plain ASCII (and "d" then holds no fold of it).
inline int PliegaDieciseis(char* d, const char* s) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i mayus =
      _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('A' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('Z' + 1)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(v, _mm_and_si128(mayus, _mm_set1_epi8(0x20))));
  return _mm_movemask_epi8(v);
}
}  // namespace detalle
#endif

// The same, inline for the pieces of keys, which are plain ASCII nearly always and at least
// sixteen bytes long: folded sixteen at a time, the last sixteen overlapping what was folded
// already.
inline char* CopiaPlegada(char* destino, std::string_view pieza) {
#if defined(__SSE2__)
  const size_t n = pieza.size();
  if (n >= 16) {
    const char* s = pieza.data();
    int noAscii = 0;
    for (size_t i = 0; i + 16 <= n; i += 16) noAscii |= detalle::PliegaDieciseis(destino + i, s + i);
    if (n % 16) noAscii |= detalle::PliegaDieciseis(destino + n - 16, s + n - 16);
    if (noAscii == 0) return destino + n;
  } else if (n >= 8) {
    // Eight at a time in a word: a byte from A to Z gets bit 7 from the first sum and not from the
    // second; no sum carries into the next byte while every byte is below 0x80.
    constexpr uint64_t kUnos = 0x0101010101010101ull, kAltos = 0x8080808080808080ull;
    const auto pliega = [&](size_t i) {
      uint64_t w;
      std::memcpy(&w, pieza.data() + i, 8);
      const uint64_t mayus = (w + kUnos * (0x80 - 'A')) & ~(w + kUnos * (0x80 - 'Z' - 1)) & kAltos;
      const uint64_t plegada = w | (mayus >> 2);
      std::memcpy(destino + i, &plegada, 8);
      return w & kAltos;
    };
    if ((pliega(0) | pliega(n - 8)) == 0) return destino + n;
  }
#endif
  return CopiaPlegadaLenta(destino, pieza);
}

// The same for a piece whose length N (sixteen or more) is known as the program is compiled, as
// the pieces of a whole DAT line are: no loop and no call.
template <size_t N>
inline char* CopiaPlegada(char* destino, const char* s) {
  static_assert(N >= 16);
#if defined(__SSE2__)
  int noAscii = 0;
  for (size_t i = 0; i + 16 <= N; i += 16) noAscii |= detalle::PliegaDieciseis(destino + i, s + i);
  if constexpr (N % 16 != 0) noAscii |= detalle::PliegaDieciseis(destino + N - 16, s + N - 16);
  if (noAscii == 0) return destino + N;
#endif
  return CopiaPlegadaLenta(destino, std::string_view(s, N));
}

}  // namespace fan
