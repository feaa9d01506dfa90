#pragma once
// Fields of FAN segments. Positions are 1-based, as the record layouts give them; taking a piece
// never fails (a piece that starts past the end is empty, one that runs past it is shorter).
//
// Fields the operations use (lengths in characters):
//
//   segment  positions  name                     reading
//   EMP      4-18       ClaveEmpresa             text
//   EMP      54-57      year                     text, LeeAnioLiquidacion
//   EMP      58-59      MesDesde                 two digits, rewritten by the split
//   EMP      60-61      MesHasta                 two digits, rewritten by the split
//   EMP      62-64      liquidation type         text, LeeTipoLiquidacion
//   RZS      61-70      CodigoCnae               text, blanks trimmed
//   TRA      4-15       ClaveTrabajador          text
//   TRA      20-33      IdentificadorTrabajador  text
//   DAT      1-17,22-69 (compared parts)         text
//   DAT      7-8        MesDatos                 whole number, 1-12
//   DAT      36-38      TipoContrato             whole number
//   DAT      45         CodigoOcupacion          text, blanks trimmed
//   EDL      4-7        CodigoElemento           text ("BA00", "CD17")
//   EDL      4-5        ClaseElemento            "BA" or "CD"
//   EDL      6-7        NumeroElemento           whole number
//   EDL      11-17      ImporteElemento          cents, whole number
//   TCT      9-14       NumeroTrabajadores       whole number, written "%.6d"
//   EDT      4-7        CodigoElemento           total code, BA01 to TT92
//   EDT      6-7        NumeroElemento           whole number
//   EDT      11-21      BaseTotal                cents, written "%.11d"
//   EDT      22         ClaseTipo                "T" percentage, "F" factor
//   EDT      23-25      TipoEntero               whole number
//   EDT      26-30      TipoDecimales            whole number
//   EDT      31-41      CuotaTotal               cents, written "%.11d"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fan {

// Positions "desde".."desde+longitud-1" of the line, cut at its end.
inline std::string_view Campo(std::string_view linea, size_t desde, size_t longitud) {
  if (desde == 0 || desde > linea.size()) return {};
  return linea.substr(desde - 1, longitud);
}

// Positions "desde".."hasta" inclusive.
inline std::string_view Posiciones(std::string_view linea, size_t desde, size_t hasta) {
  return hasta < desde ? std::string_view() : Campo(linea, desde, hasta - desde + 1);
}

// The segment code, positions 1-3.
inline std::string_view Segmento(std::string_view linea) { return Campo(linea, 1, 3); }

// Whole-number reading: leading blanks, an optional sign, then only decimal digits to the end of
// the piece; the value must fit a signed 32-bit integer. nullopt otherwise.
std::optional<int32_t> ConvierteEntero(std::string_view pieza);

// A field that must convert: throws uf::ErrorSistema("'<pieza>' is not a valid integer value").
int32_t LeeEntero(std::string_view pieza);

// A field that counts as 0 when it does not convert.
int32_t LeeEnteroOCero(std::string_view pieza);

// The piece with blanks removed at both ends.
std::string_view Recorta(std::string_view pieza);

// Replaces the "longitud" characters at positions desde.. of "linea" in place: the line becomes what
// stands before "desde", then "texto", then what stands from desde+longitud on. A line that ends
// before "desde" gets "texto" at its end (no padding); a "texto" longer than "longitud" makes the
// line longer and moves what follows.
void Reemplaza(std::string& linea, size_t desde, size_t longitud, std::string_view texto);

// The same with "longitud" equal to the length of "texto".
inline void Reemplaza(std::string& linea, size_t desde, std::string_view texto) {
  Reemplaza(linea, desde, texto.size(), texto);
}

// "%.<ancho>d": zero-padded decimal, longer when the number needs more digits; negatives
// as printf writes them.
std::string Ceros(int64_t valor, int ancho);

}  // namespace fan
