#pragma once
// Single lines of the check's report: the computed lines, the presented lines kept in
// TablaPresentada, and the six heading lines. Every report line is 99 bytes wide when its
// label and amounts fit their columns; a longer label or amount pushes the rest right.
//
// Fields of a total line (any "ED" line other than "EDL") read here:
//
//   positions  name             reading
//   4-7        CodigoElemento   text, copied into the presented line
//   12-19      BaseTotal        whole euros, 0 when it does not convert (position 11 is not read)
//   20-21      BaseTotal        cents, 0 when it does not convert
//   32-39      CuotaTotal       whole euros, 0 when it does not convert (position 31 is not read)
//   40-41      CuotaTotal       cents, 0 when it does not convert

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/core/formato.h"

namespace fan {

// "label....   base     cuota\r\n": the label filled with dots to 64, both amounts to 15 with five
// blanks between them; the empty text when base and cuota are both exactly zero.
std::string LineaCalculada(std::string_view etiqueta, double base, double cuota, uf::Separadores sep);

// The heading lines, without their line breaks.
extern const std::string_view kCabeceraPresentado1;  // "**** PRESENTADO ****"
extern const std::string_view kCabeceraPresentado2;  // CONCEPTO, BASE at 76-79, CUOTA at 95-99
extern const std::string_view kCabeceraPresentado3;  // hyphens at 1-64, 68-79, 89-99
extern const std::string_view kCabeceraCalculado1;   // "**** CALCULADO ****"
extern const std::string_view kCabeceraCalculado2;   // CONCEPTO, BASE at 77-80, CUOTA at 95-99
extern const std::string_view kCabeceraCalculado3;   // hyphens at 1-65, 69-80, 89-99

// One of the totals a FAN file presents that the check knows.
struct TotalPresentado {
  std::string_view numeroLinea;  // three digits: the slot of TablaPresentada
  int casilla;                   // the box number printed first
  std::string_view codigo;       // CodigoElemento of the total line
  std::string_view etiqueta;     // 39 bytes
};

// The 16 known totals, in slot order; nullptr for any other element code.
extern const std::array<TotalPresentado, 16> kTotalesPresentados;
const TotalPresentado* BuscaTotalPresentado(std::string_view codigo);

// The presented lines of one check: 200 slots numbered 1 to 200, each empty or holding one line
// without its line break. A file can repeat its totals many times and only the last one of each
// slot is ever shown, so a slot keeps the figures and builds its text when it is first read.
class TablaPresentada {
 public:
  static constexpr int kHuecos = 200;

  void Vacia();
  // Replaces the slot's line (numbers outside 1..200 are ignored): the text LineaPresentada
  // describes, or the empty text when base and cuota are both zero.
  void Pon(int hueco, int casilla, std::string_view etiqueta, std::string_view codigo, double base,
           double cuota, uf::Separadores sep);
  // The slot's text; the reference is valid until the slot changes.
  const std::string& operator[](int hueco) const;

 private:
  struct Hueco {
    bool vacio = true;
    int casilla = 0;
    std::string etiqueta, codigo;
    double base = 0, cuota = 0;
    uf::Separadores sep;
    mutable bool escrito = true;  // "texto" is up to date
    mutable std::string texto;
  };
  std::array<Hueco, kHuecos> huecos_;
};

// Base and cuota of a total line in whole cents, read from the same pieces as the presented line:
// whole euros * 100 + cents, each part 0 when it does not convert.
struct ImportesPresentados {
  int64_t base = 0;
  int64_t cuota = 0;
};
ImportesPresentados LeeImportesPresentados(std::string_view linea);

// Builds the presented line for "linea" and stores it (or the empty text, when its base and
// cuota are both zero) in the slot numbered "numeroLinea":
// casilla, " ", label filled with dots to 52, " (", positions 4-7, ") ", base, five blanks, cuota.
void LineaPresentada(TablaPresentada& tabla, std::string_view numeroLinea, int casilla,
                     std::string_view etiqueta, std::string_view linea, uf::Separadores sep);

}  // namespace fan
