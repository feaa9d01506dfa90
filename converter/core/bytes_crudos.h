#pragma once
// A growing block of bytes that are not set to anything when they are made: for buffers that a
// read or a copy fills right after, where zeroing them first would only be more work.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace conv {

class BytesCrudos {
 public:
  char* data() { return datos_.get(); }
  const char* data() const { return datos_.get(); }
  size_t size() const { return tam_; }
  // Room for "n" bytes at least, the first "guardados" (no more than size()) kept as they were:
  // grows to twice its size or to n, whichever is more.
  void Reserva(size_t n, size_t guardados) {
    if (tam_ >= n) return;
    const size_t nuevo = std::max(n, 2 * tam_);
    std::unique_ptr<char[]> otros(new char[nuevo]);
    if (guardados) std::memcpy(otros.get(), datos_.get(), guardados);
    datos_ = std::move(otros);
    tam_ = nuevo;
  }

 private:
  std::unique_ptr<char[]> datos_;
  size_t tam_ = 0;
};

}  // namespace conv
