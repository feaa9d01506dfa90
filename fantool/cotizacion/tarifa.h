#pragma once
// Premiums for work accidents and occupational diseases ("AT y EP"). Each activity code of the
// company, or occupation letter of the worker, has two rates in hundredths of a percent (150 is
// 1.50 %): IT, temporary incapacity (the totals call it "ILT"), and IMS, permanent incapacity,
// death and survival. The table is fixed; a code that is not in it has both rates 0.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fan {

struct EntradaTarifa {
  std::string_view clave;  // "01", "014", "0113" or an occupation letter "a"
  int it;                  // hundredths of a percent
  int ims;                 // hundredths of a percent
};

// The whole table, sorted by key.
std::span<const EntradaTarifa> TablaTarifaPrimas();

// The entry whose key equals "codigo" exactly (case and length included); nullopt otherwise.
std::optional<EntradaTarifa> BuscaTarifa(std::string_view codigo);

// Whether two codes are the same bytes. Codes are a few bytes long and compared at every DAT line:
// a plain loop, where == on strings calls memcmp.
inline bool MismoCodigo(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// BuscaTarifa for the codes of one walk over a file, each looked up once: a one-byte code (an
// occupation letter) kept in a table by its byte, a longer one (a company's code) as the last such
// code asked for. Workers' codes change from line to line, a company's seldom.
class TarifasRecordadas {
 public:
  const std::optional<EntradaTarifa>& Busca(std::string_view codigo) {
    if (codigo.size() == 1) {
      const auto b = static_cast<unsigned char>(codigo[0]);
      if (!unoBuscado_[b]) {
        uno_[b] = BuscaTarifa(codigo);
        unoBuscado_[b] = true;
      }
      return uno_[b];
    }
    if (!ultimoBuscado_ || !MismoCodigo(codigo, ultimo_)) {
      ultimo_.assign(codigo);
      ultima_ = BuscaTarifa(codigo);
      ultimoBuscado_ = true;
    }
    return ultima_;
  }

 private:
  std::array<std::optional<EntradaTarifa>, 256> uno_{};
  std::array<bool, 256> unoBuscado_{};
  std::string ultimo_;
  std::optional<EntradaTarifa> ultima_;
  bool ultimoBuscado_ = false;
};

// The premium in cents for a base in cents: kind 1 takes the IT rate, kind 2 the IMS rate (any other
// kind, and a code without an entry, give 0). base x rate / 10000, halves away from zero.
int64_t TarifaPrimas(std::string_view codigo, int tipo, int64_t base);

}  // namespace fan
