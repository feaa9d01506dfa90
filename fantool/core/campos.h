#pragma once
// Fields of FAN segments. Positions are 1-based, as the record layouts give them; taking a piece
// never fails (a piece that starts past the end is empty, one that runs past it is shorter).
//
// Every field an operation reads or writes is written once, in the table "campo" below (segment,
// name, first and last position, what it holds); the analyses, the split and the check take
// their pieces through it and the window's field panel shows it.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Up to four bytes of a line as one word, the first byte lowest, as a load of them gives it: a
// segment or an element code compared in one go.
constexpr uint32_t Palabra(std::string_view s) {
  uint32_t w = 0;
  for (size_t i = 0; i < s.size() && i < 4; ++i)
    w |= static_cast<uint32_t>(static_cast<unsigned char>(s[i])) << (8 * i);
  return w;
}

// One field of a segment: positions desde..hasta of the lines whose segment code is "segmento".
struct DefCampo {
  std::string_view segmento;
  std::string_view nombre;
  size_t desde;
  size_t hasta;
  std::string_view detalle;  // what it holds and who reads it, for the field panel

  constexpr size_t Longitud() const { return hasta - desde + 1; }
  // The field's piece of "linea" (shorter or empty when the line is).
  std::string_view De(std::string_view linea) const;
};

namespace campo {
// clang-format off
inline constexpr DefCampo kClaveEmpresa{"EMP", "ClaveEmpresa", 4, 18, "clave de la empresa; parte de la clave de los DAT duplicados"};
inline constexpr DefCampo kAnioLiquidacion{"EMP", "AnioLiquidacion", 54, 57, "a\xF1o de la liquidaci\xF3n (LeeAnioLiquidacion)"};
inline constexpr DefCampo kMesDesde{"EMP", "MesDesde", 58, 59, "primer mes del periodo; la divisi\xF3n lo reescribe"};
inline constexpr DefCampo kMesHasta{"EMP", "MesHasta", 60, 61, "\xFAltimo mes del periodo; la divisi\xF3n lo reescribe"};
inline constexpr DefCampo kTipoLiquidacion{"EMP", "TipoLiquidacion", 62, 64, "tipo de liquidaci\xF3n, L00, L02, L03 (LeeTipoLiquidacion)"};
inline constexpr DefCampo kCodigoCnae{"RZS", "CodigoCnae", 61, 70, "actividad de la empresa; c\xF3" "digo de prima si no hay ocupaci\xF3n"};
inline constexpr DefCampo kClaveTrabajador{"TRA", "ClaveTrabajador", 4, 15, "clave del trabajador; parte de la clave de los DAT duplicados"};
inline constexpr DefCampo kIdentificadorTrabajador{"TRA", "IdentificadorTrabajador", 20, 33, "identificador; Nivelar busca los trabajadores repetidos por \xE9l"};
inline constexpr DefCampo kDatComparado1{"DAT", "ParteComparada1", 1, 17, "entra en la clave de los DAT duplicados"};
inline constexpr DefCampo kMesDatos{"DAT", "MesDatos", 7, 8, "mes 1-12 al que pertenece la l\xEDnea"};
inline constexpr DefCampo kDatComparado2{"DAT", "ParteComparada2", 22, 69, "entra en la clave de los DAT duplicados"};
inline constexpr DefCampo kTipoContrato{"DAT", "TipoContrato", 36, 38, "tipo de contrato"};
inline constexpr DefCampo kCodigoOcupacion{"DAT", "CodigoOcupacion", 45, 45, "ocupaci\xF3n para la tarifa de primas"};
inline constexpr DefCampo kEdlCodigoElemento{"EDL", "CodigoElemento", 4, 7, "c\xF3" "digo del elemento, BA00, CD17"};
inline constexpr DefCampo kEdlClaseElemento{"EDL", "ClaseElemento", 4, 5, "BA base o CD deducci\xF3n"};
inline constexpr DefCampo kEdlNumeroElemento{"EDL", "NumeroElemento", 6, 7, "n\xFAmero del elemento 00-99"};
inline constexpr DefCampo kImporteElemento{"EDL", "ImporteElemento", 11, 17, "importe en c\xE9ntimos"};
inline constexpr DefCampo kImporteElementoEuros{"EDL", "ImporteElemento (euros)", 11, 15, "euros del importe, como los suma la comprobaci\xF3n"};
inline constexpr DefCampo kImporteElementoCentimos{"EDL", "ImporteElemento (c\xE9ntimos)", 16, 17, "c\xE9ntimos del importe, como los suma la comprobaci\xF3n"};
inline constexpr DefCampo kNumeroTrabajadores{"TCT", "NumeroTrabajadores", 9, 14, "n\xFAmero de trabajadores; la divisi\xF3n lo reescribe"};
inline constexpr DefCampo kEdtCodigoElemento{"EDT", "CodigoElemento", 4, 7, "c\xF3" "digo del total, BA01 a TT92"};
inline constexpr DefCampo kEdtClaseElemento{"EDT", "ClaseElemento", 4, 5, "BA, CD, CA o TT"};
inline constexpr DefCampo kEdtNumeroElemento{"EDT", "NumeroElemento", 6, 7, "n\xFAmero del total"};
inline constexpr DefCampo kBaseTotal{"EDT", "BaseTotal", 11, 21, "base en c\xE9ntimos; la divisi\xF3n la reescribe"};
inline constexpr DefCampo kBaseTotalEuros{"EDT", "BaseTotal (euros)", 12, 19, "euros de la base, como los lee la comprobaci\xF3n"};
inline constexpr DefCampo kBaseTotalCentimos{"EDT", "BaseTotal (c\xE9ntimos)", 20, 21, "c\xE9ntimos de la base, como los lee la comprobaci\xF3n"};
inline constexpr DefCampo kClaseTipo{"EDT", "ClaseTipo", 22, 22, "T porcentaje, F factor"};
inline constexpr DefCampo kTipoEntero{"EDT", "TipoEntero", 23, 25, "parte entera del porcentaje"};
inline constexpr DefCampo kTipoDecimales{"EDT", "TipoDecimales", 26, 30, "cinco decimales del tipo"};
inline constexpr DefCampo kCuotaTotal{"EDT", "CuotaTotal", 31, 41, "cuota en c\xE9ntimos; la divisi\xF3n la reescribe"};
inline constexpr DefCampo kCuotaTotalEuros{"EDT", "CuotaTotal (euros)", 32, 39, "euros de la cuota, como los lee la comprobaci\xF3n"};
inline constexpr DefCampo kCuotaTotalCentimos{"EDT", "CuotaTotal (c\xE9ntimos)", 40, 41, "c\xE9ntimos de la cuota, como los lee la comprobaci\xF3n"};
// clang-format on
}  // namespace campo

// Every field above, segment by segment, each segment's fields by position.
extern const std::array<DefCampo, 32> kCampos;

// The fields of one segment code, by position; empty for a segment no operation reads. The
// check reads every line that begins "ED" and is not "EDL" as a total line: those get EDT's fields.
std::vector<DefCampo> CamposDe(std::string_view segmento);

// The segment codes the program knows, in the order of a FAN file.
extern const std::array<std::string_view, 12> kSegmentos;

inline std::string_view DefCampo::De(std::string_view linea) const { return Posiciones(linea, desde, hasta); }

// The segment code, positions 1-3.
inline std::string_view Segmento(std::string_view linea) { return Campo(linea, 1, 3); }

namespace detalle {

// The usual field: one to nine decimal digits and nothing else (below 10^9, so no overflow).
// Inline, and answering through a reference rather than an optional, because it runs several
// times a line: an optional handed back from a call is read whole from two narrower stores.
inline bool SoloDigitos(std::string_view pieza, int32_t& valor) {
  if (pieza.empty() || pieza.size() > 9) return false;
  uint32_t v = 0;
  for (const char c : pieza) {
    const unsigned d = static_cast<unsigned char>(c) - unsigned{'0'};
    if (d > 9) return false;
    v = v * 10 + d;
  }
  valor = static_cast<int32_t>(v);
  return true;
}

// Eight bytes packed with the first in the low byte: whether all are decimal digits, and their value
// as eight digits, the first the most significant, worked out eight at a time.
inline bool OchoDigitos(uint64_t x, uint32_t& valor) {
  constexpr uint64_t kAlto = 0xF0F0F0F0F0F0F0F0, kCeros = 0x3030303030303030;
  // A digit has the high half 3 and stays in it when 6 is added (no carry leaves a byte).
  if ((x & kAlto) != kCeros || ((x + 0x0606060606060606) & kAlto) != kCeros) return false;
  x -= kCeros;
  x = x * 10 + (x >> 8);  // each even byte: its two digits as a number 0-99
  x = ((x & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
       ((x >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
      32;
  valor = static_cast<uint32_t>(x);
  return true;
}

// The rest of the reading (blanks, signs, long pieces, failures), out of line.
std::optional<int32_t> ConvierteEnteroGeneral(std::string_view pieza);
int32_t LeeEnteroGeneral(std::string_view pieza);

}  // namespace detalle

// Whole-number reading: leading blanks, an optional sign, then only decimal digits to the end of
// the piece; the value must fit a signed 32-bit integer. nullopt otherwise.
inline std::optional<int32_t> ConvierteEntero(std::string_view pieza) {
  int32_t valor;
  if (detalle::SoloDigitos(pieza, valor)) return valor;
  return detalle::ConvierteEnteroGeneral(pieza);
}

// A field that must convert: throws uf::ErrorSistema("'<pieza>' is not a valid integer value").
inline int32_t LeeEntero(std::string_view pieza) {
  int32_t valor;
  if (detalle::SoloDigitos(pieza, valor)) return valor;
  return detalle::LeeEnteroGeneral(pieza);
}

// A field that counts as 0 when it does not convert.
inline int32_t LeeEnteroOCero(std::string_view pieza) {
  int32_t valor;
  if (detalle::SoloDigitos(pieza, valor)) return valor;
  return detalle::ConvierteEnteroGeneral(pieza).value_or(0);
}

// LeeEntero(kCampo.De(linea)) for a field of one to nine places: when the line holds the whole
// field and its bytes are all digits, they are read where they stand, their count known as the
// program is compiled; anything else goes the usual way, errors included.
template <const DefCampo& kCampo>
inline int32_t LeeEnteroDe(std::string_view linea) {
  constexpr size_t n = kCampo.Longitud();
  static_assert(kCampo.desde >= 1 && n >= 1 && n <= 9, "one to nine digits fit 32 bits");
  if (linea.size() >= kCampo.hasta) {
    const char* p = linea.data() + kCampo.desde - 1;
    uint32_t v = 0;
    bool cifras = true;
    for (size_t i = 0; i < n; ++i) {
      const unsigned d = static_cast<unsigned char>(p[i]) - unsigned{'0'};
      cifras = cifras && d <= 9;
      v = v * 10 + d;
    }
    if (cifras) return static_cast<int32_t>(v);
  }
  return LeeEntero(kCampo.De(linea));
}

// A seven-character field (an amount in cents) of "linea" holding seven decimal digits and nothing
// else, and its value: exactly SoloDigitos over campo.De(linea) when that piece is seven long;
// false for a shorter piece or any other byte. The usual line goes on past the field, so the
// seven bytes and the one after them are read as one word.
inline bool SieteDigitos(std::string_view linea, const DefCampo& campo, int32_t& valor) {
  static_assert(std::endian::native == std::endian::little, "the word holds the first byte lowest");
  const size_t inicio = campo.desde - 1;
  if (campo.Longitud() != 7 || linea.size() < inicio + 7) return false;
  if (linea.size() < inicio + 8) return detalle::SoloDigitos(linea.substr(inicio, 7), valor);
  uint64_t x;
  std::memcpy(&x, linea.data() + inicio, 8);
  uint32_t v;
  // The byte after the field goes out at the top, a leading zero comes in at the bottom.
  if (!detalle::OchoDigitos((x << 8) | uint64_t{'0'}, v)) return false;
  valor = static_cast<int32_t>(v);
  return true;
}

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
// The last "ancho" decimal digits of "u" at "destino", zeros in front: all of u when it is below
// 10^ancho. Four digits at a time, as two pairs from a table.
void CifrasEn(char* destino, uint64_t u, size_t ancho);

}  // namespace fan
