#pragma once
// The company total lines (EDT) of each half-year of an arrears split, recomputed from the worker
// sums of that half-year. A total may use totals of earlier lines of the same company, so the lines
// must be handed over in file order.
//
// Fields (1-based positions):
//
//   positions  name            reading and writing
//   4-7        CodigoElemento  total code; 4-5 give the class BA, CD, CA or TT
//   6-7        NumeroElemento  whole number, must convert (its value is not used)
//   11-21      BaseTotal       cents, written over 11 characters
//   22         ClaseTipo       rate marker of a CA line: "T" percentage, "F" factor
//   23-25      TipoEntero      whole part of a percentage, must convert when the marker is "T"
//   26-30      TipoDecimales   five decimals of the rate, must convert when the marker is "T" or "F"
//   31-41      CuotaTotal      cents, written over 11 characters
//
// Amounts are written zero-padded to 11 digits ("%.11d"); a negative one as "-" and 10 digits, so
// no other field moves. TT amounts are written as absolute values. A value whose digits do not fit
// the 11 characters ends the split (uf::ErrorSistema) rather than shift the fields after it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fantool/atrasos/sumas.h"
#include "fantool/core/campos.h"

namespace fan {

class TotalesEmpresa {
 public:
  explicit TotalesEmpresa(const SumasElementos& sumas) : sumas_(sumas) {}

  // A new company (EMP line): every stored total back to zero. The current rate is kept.
  void NuevaEmpresa();

  // An EDT line rewritten for both half-years, in two steps, so that the copies may be written
  // where the caller pleases. Calcula works out the line's amounts for both half-years and checks
  // that they fit their fields (uf::ErrorSistema otherwise, before anything is written); false when
  // the class is none of BA, CD, CA and TT: the line then reaches neither output. Escribe then
  // writes half-year h's amounts (h 0 or 1) over a copy of the line.
  struct Importes {
    std::string_view codigo;
    std::array<int64_t, 2> base{}, cuota{};
    bool escribeBase = false, escribeCuota = false;
  };
  bool Calcula(std::string_view linea, Importes& importes);
  static void Escribe(const Importes& importes, int h, std::string& copia);
  // A copy at least kLargoCompleto bytes long, which holds both fields.
  static void Escribe(const Importes& importes, int h, char* copia);
  static constexpr size_t kLargoCompleto = campo::kCuotaTotal.hasta;

  double TipoActual() const { return tipoActual_; }

 private:
  using Par = std::array<int64_t, 2>;

  // Slot of a total code "BA01".."TT99": class x 100 + number; -1 for any other text. One code, one
  // slot, so a line's code is told by its slot.
  static constexpr int Indice(std::string_view codigo) {
    if (codigo.size() != 4 || codigo[2] < '0' || codigo[2] > '9' || codigo[3] < '0' || codigo[3] > '9')
      return -1;
    const int numero = (codigo[2] - '0') * 10 + (codigo[3] - '0');
    const std::string_view clase = codigo.substr(0, 2);
    if (clase == "BA") return numero;
    if (clase == "CD") return 100 + numero;
    if (clase == "CA") return 200 + numero;
    if (clase == "TT") return 300 + numero;
    return -1;
  }
  // A code written in the program, turned into its slot as it is compiled.
  struct Codigo {
    consteval Codigo(const char* codigo) : indice(Indice(codigo)) {
      if (indice < 0) throw "not a total code";
    }
    int indice;
  };
  static consteval int I(Codigo codigo) { return codigo.indice; }  // for a case label
  int64_t T(Codigo codigo, int h) const { return totales_[codigo.indice][h - 1]; }

  void Base(int indice, Par& base) const;
  void Deduccion(int indice, Par& cuota) const;
  void Cotizacion(std::string_view linea, int indice, std::string_view codigo, Par& base, Par& cuota,
                  bool& guarda);
  void Total(int indice, Par& cuota, bool& guarda) const;

  const SumasElementos& sumas_;
  std::array<Par, 400> totales_{};
  // The slots stored since the last company, each once: a new company sets back only those, not
  // the whole table.
  std::array<bool, 400> guardado_{};
  std::array<int16_t, 400> guardados_{};
  int nGuardados_ = 0;
  double tipoActual_ = 0.0;
};

// Writes "valor" over the 11 characters at "desde" as told above. Throws uf::ErrorSistema naming
// the total code when it does not fit.
void EscribeImporte(std::string& linea, size_t desde, int64_t valor, std::string_view codigo);

}  // namespace fan
