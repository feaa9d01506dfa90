#pragma once
// What loading a listing leaves behind: the cleaned lines, the column-title line, the column
// boundaries and which columns hold numbers, and where the cleaned file goes. The schema, the
// query and the command line's output are built from this alone.
//
// Positions are 1-based character (byte) positions in a line. Text stays in the listing's own
// code page (CP850): nothing here is converted.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace conv {

struct ListadoLimpio {
  // The listing's path as it was given, and the cleaned file beside it (listado + ".txt").
  std::string listado;
  std::string fichero;

  // The listing's bytes as read, and their owner: every entry of "lineas" points into
  // "contenido", which lives as long as "datos" does. Shared, so a copy of the result (the
  // window's list model, say) keeps them alive.
  std::shared_ptr<const void> datos;
  std::string_view contenido;

  // The cleaned lines: lineas[0] is always the empty line, then every raw line that survived the
  // filters, in file order, without its line break.
  std::vector<std::string_view> lineas;

  // The column-title line (a copy of the raw line before the second ruling line), or empty when
  // the listing has fewer than two ruling lines.
  std::string LineaCabecera;

  // LimiteColumna[0] = 0; LimiteColumna[k], k = 1..n, the last position of column k, increasing.
  // Column k covers LimiteColumna[k-1]+1 .. LimiteColumna[k]. The last one is at least 1500 and
  // reaches the end of the longest cleaned line.
  std::vector<int> LimiteColumna;

  // ColumnaNumerica[k], k = 1..n, parallel to LimiteColumna: column k is typed as a number.
  // Entry 0 is unused (false).
  std::vector<bool> ColumnaNumerica;

  // Names set by hand (the ruler of the page "Entrada"), by column, entry 0 unused. A missing or
  // empty entry takes the name the title line gives.
  std::vector<std::string> NombresColumna;

  // Number of columns, n.
  int Columnas() const { return LimiteColumna.empty() ? 0 : static_cast<int>(LimiteColumna.size()) - 1; }
  // First position of column k (1..n).
  int Inicio(int k) const { return LimiteColumna[k - 1] + 1; }
  // Width of column k (1..n).
  int Ancho(int k) const { return LimiteColumna[k] - LimiteColumna[k - 1]; }
  bool Numerica(int k) const { return ColumnaNumerica[k]; }
  // Number of data lines (the cleaned lines after the first, empty one).
  size_t FilasDatos() const { return lineas.empty() ? 0 : lineas.size() - 1; }
};

// The piece of "linea" at column k of "r": as many characters as the line has there (possibly
// none). Never fails.
std::string_view TrozoColumna(const ListadoLimpio& r, std::string_view linea, int k);

}  // namespace conv
