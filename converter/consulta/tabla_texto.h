#pragma once
// A fixed-width text file read as a table, described by its section of "Schema.ini".
//
// Keys read from the section named after the file (without its folder):
//
//   Key           Reading
//   Format        must be "FixedLength"
//   CharacterSet  "ANSI": Windows-1252; anything else (the usual "OEM"): CP850
//   Col<k>        k = 1, 2, ... up to the first missing one: ["]name["] Type Width w, w from 1
//                 to kAnchoMaximo (any width a listing's column can have); the name
//                 in the section's code page, as the title line it was taken from (quotes
//                 inside it included: it is all that comes before Type)
//                   Type "Double" (also Float, Single, Currency, Integer, Long, Short, Byte):
//                   a number; "Char" (also Text, Memo): text
//
// Each line of the file (after the first when the connection says HDR=Yes) is one row; its
// columns are cut one after the other from position 1, each as wide as its Width (a line that
// ends early gives shorter or empty pieces). Reading a piece:
//
//   Type   Value
//   Char   decoded to UTF-8 from the section's code page, blanks and tabs trimmed at both ends;
//          NULL when nothing remains
//   Double a number as a Spanish listing prints it. Every blank is removed; then an optional
//          sign, the whole part, and an optional decimal comma with the decimals:
//            [+-] whole [, digits]      at least one digit in all ("5", "-12,50", ",5", "5,")
//          The whole part is plain digits ("1234") or digits grouped in thousands by points:
//          one to three digits, the first not a zero, then groups of exactly three, each after a
//          point ("5.853", "1.234.567"). A point is never a decimal separator: "1.234" is one
//          thousand two hundred and thirty-four, as in "1.234,00", since a listing that groups
//          thousands prints them so whether or not decimals follow. Anything else is NULL
//          ("1.23", "12.34,5", "0.123", "1,234.5", "1.234,5.6", "5-", "abc"), as is an empty or
//          all-blank piece. A piece that holds something but is not a number is not lost
//          silently: CuentaNoNumericos counts them.

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/core/codigos.h"

namespace conv {

// The widest column a section may describe: any width the cleaner can find.
constexpr size_t kAnchoMaximo = static_cast<size_t>(std::numeric_limits<int>::max());

struct ColumnaTexto {
  std::string nombre;  // UTF-8
  bool numerica = false;
  size_t desde = 0;  // 0-based byte offset in the line
  size_t ancho = 0;
};

struct DefinicionTabla {
  std::string ruta;  // the data file
  uf::CodePage pagina = uf::CodePage::kCp850;
  std::vector<ColumnaTexto> columnas;
};

// Reads the section of "fichero" (a plain file name) in "carpeta"'s "Schema.ini". Throws
// uf::ErrorSistema with a Spanish message when the section is missing or unusable.
DefinicionTabla LeeDefinicion(const std::string& carpeta, const std::string& fichero);

// The field names of the table: the columns' names, a repeated one (ignoring letter case) with
// "_" and its column number appended, since a table's fields must differ.
std::vector<std::string> NombresCampos(const DefinicionTabla& d);

// Field readings, as in the table above.
std::optional<double> LeeDouble(std::string_view pieza);
// Decoding text of a code page to UTF-8 by a table of all 256 bytes, with no call and no branch per
// byte: each entry holds the byte's UTF-8 (1 to 3 bytes) padded to 4, copied whole, and the output
// moves on by its length. With "comillasDobles" a '"' gives '""', as inside a quoted CSV field.
// The tables are built once and never change; Decodificador hands out references to them.
class Decodificador {
 public:
  static const Decodificador& De(uf::CodePage pagina, bool comillasDobles = false);

  // Most bytes one input byte can give, plus the padding written past the last one: the room
  // Decodifica needs at "destino" is kMaximo * texto.size() + 1.
  static constexpr size_t kMaximo = 3;

  // Writes the UTF-8 of "texto" at "destino"; returns the end of what it wrote.
  char* Decodifica(std::string_view texto, char* destino) const;
  // The same for one byte, for writers that know which bytes need the table: four bytes are
  // stored at "destino" (kMaximo and the padding).
  char* DecodificaByte(unsigned char b, char* destino) const {
    std::memcpy(destino, &bytes_[b], 4);
    return destino + largo_[b];
  }

 private:
  Decodificador(uf::CodePage pagina, bool comillasDobles);
  std::array<uint32_t, 256> bytes_;  // the UTF-8, in memory order, padded with zeros
  std::array<uint8_t, 256> largo_;
  bool dobla_;  // '"' is written '""'
};
// For each column of "d", the lines of "lineas" (the table's rows) whose piece there is a numeric
// column's piece that holds something and still is not a number, so reads as NULL. Zero for the
// text columns.
std::vector<size_t> CuentaNoNumericos(const DefinicionTabla& d, std::span<const std::string_view> lineas);
// One Spanish text (UTF-8) per column with such values, in column order, named as the field:
// "Importe: 3 valores no num\xC3\xA9ricos", "Uds: 1 valor no num\xC3\xA9rico". Empty when none.
std::vector<std::string> AvisosNoNumericos(const DefinicionTabla& d, const std::vector<size_t>& cuentas);
// Appends the decoded, trimmed text; false (nothing appended) when it is blank.
bool LeeChar(std::string_view pieza, uf::CodePage pagina, std::string& salida);

}  // namespace conv
