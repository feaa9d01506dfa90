#pragma once
// A hash set of keys that are not stored: each entry keeps only a 32-bit id from which the caller
// rebuilds its key when two hashes meet. A million keys cost about 8 MB, whatever their length.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace fan {

class TablaClaves {
 public:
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
    if ((usadas_ + 1) * 2 > ranuras_.size()) Crece();
    const uint32_t h32 = Hash(clave);
    const size_t mascara = ranuras_.size() - 1;
    Buffer buffer;
    for (size_t i = h32 & mascara;; i = (i + 1) & mascara) {
      Ranura& r = ranuras_[i];
      if (r.id == kVacia) {
        r = {id, h32};
        ++usadas_;
        return {&r.id, true};
      }
      if (r.hash == h32 && reconstruye(r.id, buffer) == clave) return {&r.id, false};
    }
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

 private:
  static constexpr uint32_t kVacia = UINT32_MAX;
  struct Ranura {
    uint32_t id = kVacia;
    uint32_t hash = 0;
  };
  static uint32_t Hash(std::string_view clave) {
    const uint64_t h = std::hash<std::string_view>()(clave);
    return static_cast<uint32_t>(h ^ (h >> 32));
  }
  void Crece();

  std::vector<Ranura> ranuras_;
  size_t usadas_ = 0;
};

}  // namespace fan
