#pragma once
// A growing block of bytes that are not set to anything when they are made: for buffers that a
// read or a copy fills right after, where zeroing them first would only be more work.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "shared/core/memoria_grande.h"

namespace conv {

class BytesCrudos {
 public:
  char* data() { return datos_.get(); }
  const char* data() const { return datos_.get(); }
  size_t size() const { return tam_; }
  // Room for "n" bytes at least, the first "guardados" (no more than size()) kept as they were:
  // grows to twice its size or to n, whichever is more.
  // Past a few pages it goes straight to the size that big pages back (uf::ReservaGrande), so
  // that a buffer of hundreds of KB is one page fault, not one per 4 KB as it is first filled.
  void Reserva(size_t n, size_t guardados) {
    if (tam_ >= n) return;
    size_t nuevo = std::max(n, 2 * tam_);
    if (nuevo > kPocas) nuevo = std::max(nuevo, kGrande);
    uf::BytesSinIniciar otros = uf::ReservaBytes(nuevo);
    if (guardados) std::memcpy(otros.get(), datos_.get(), guardados);
    datos_ = std::move(otros);
    tam_ = nuevo;
  }

 private:
  static constexpr size_t kPocas = 16 << 10, kGrande = 256 << 10;
  uf::BytesSinIniciar datos_;
  size_t tam_ = 0;
};

}  // namespace conv
