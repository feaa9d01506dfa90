#pragma once
// A fixed array for large tables (hash tables, line indexes) that asks the kernel for 2 MB pages:
// such a table is touched at random, and with 4 KB pages most of its cost is first-touch faults
// and TLB misses. Small arrays come from the ordinary heap. Elements are set to T{} on creation.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace uf {

// Memory of at least "bytes", aligned to 2 MB and advised for huge pages from 256 KB on;
// throws std::bad_alloc. Free with LiberaGrande(p, bytes).
void* ReservaGrande(size_t bytes);
void LiberaGrande(void* p, size_t bytes) noexcept;

// Bytes left as they are (not zeroed), for buffers that a read or a copy fills right after: from
// ReservaGrande when "grandes" (big pages from its threshold on), from the heap otherwise.
// Throws std::bad_alloc.
struct LiberaBytes {
  void operator()(char* p) const noexcept;
};
using BytesSinIniciar = std::unique_ptr<char[], LiberaBytes>;
BytesSinIniciar ReservaBytes(size_t bytes, bool grandes = true);

template <class T>
class MemoriaGrande {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  MemoriaGrande() = default;
  explicit MemoriaGrande(size_t n) { Reserva(n); }
  ~MemoriaGrande() { Libera(); }
  MemoriaGrande(MemoriaGrande&& o) noexcept : p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)) {}
  MemoriaGrande& operator=(MemoriaGrande&& o) noexcept {
    swap(o);
    return *this;
  }
  MemoriaGrande(const MemoriaGrande&) = delete;
  MemoriaGrande& operator=(const MemoriaGrande&) = delete;

  // Drops what was held and holds "n" elements set to T{}.
  void Reserva(size_t n) {
    Libera();
    if (n == 0) return;
    if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    p_ = static_cast<T*>(ReservaGrande(n * sizeof(T)));
    n_ = n;
    for (size_t i = 0; i < n; ++i) new (p_ + i) T{};
  }

  void swap(MemoriaGrande& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
  }

  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  T& operator[](size_t i) { return p_[i]; }
  const T& operator[](size_t i) const { return p_[i]; }
  T* begin() { return p_; }
  T* end() { return p_ + n_; }
  const T* begin() const { return p_; }
  const T* end() const { return p_ + n_; }

 private:
  void Libera() {
    if (p_) LiberaGrande(p_, n_ * sizeof(T));
    p_ = nullptr;
    n_ = 0;
  }

  T* p_ = nullptr;
  size_t n_ = 0;
};

// An allocator for standard containers that grow large and are filled in order (a vector with
// room reserved for what is to come): the same 2 MB pages, touched only as far as it is filled.
template <class T>
struct AsignadorGrande {
  using value_type = T;
  AsignadorGrande() = default;
  template <class U>
  AsignadorGrande(const AsignadorGrande<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(ReservaGrande(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { LiberaGrande(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const AsignadorGrande<U>&) const noexcept {
    return true;
  }
};

}  // namespace uf
