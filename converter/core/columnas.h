#pragma once
// Column boundaries of a load: the rule that finds them, a second detection that ignores ruling
// lines, and the columns a user sets by hand (the ruler of the page "Entrada", or tabulor-cli's
// --columnas and --tipos).
//
// Positions are 1-based byte positions; LimiteColumna and ColumnaNumerica are as in
// listado_limpio.h.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/listado_limpio.h"

namespace conv {

// Which positions hold something other than a blank in some line marked so far. Covers at least
// 1500 positions and grows to the longest line marked, so that no text falls outside a column.
class Ocupacion {
 public:
  // "ancho": the most bytes of a line marked at once (64 or 32) where the processor can; less, for
  // tests, keeps to 16.
  explicit Ocupacion(unsigned ancho = 64);
  void Marca(std::string_view linea);
  // Widens the range to "n" positions without marking any.
  void Extiende(size_t n);
  bool Libre(size_t posicion) const { return Bytes()[posicion - 1] == 0; }
  size_t Posiciones() const { return posiciones_; }

 private:
  // A byte for every position, zero while the position is blank in every line; past the
  // positions, a block more of zeros that the widest marking may read and store back unchanged.
  // In blocks aligned as the widest marking reads them, so that no read or store of one straddles
  // two cache lines.
  struct alignas(64) Bloque {
    unsigned char b[64];
  };
  unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(ocupado_.data()); }
  const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(ocupado_.data()); }
  std::vector<Bloque> ocupado_;
  size_t posiciones_;
  unsigned ancho_;
};

// LimiteColumna of "ocupacion": 0, then the last position of every run of positions blank in all
// marked lines, then the last position of the range (so text reaching it still has a column).
std::vector<int> LimitesDe(const Ocupacion& ocupacion);

// Digits, commas and blanks only, after trimming blanks and control characters; an empty piece
// counts as numeric.
bool PiezaNumerica(std::string_view pieza);

// ColumnaNumerica for "limites" from "linea" (the first data line), entry 0 false. Without a line
// (nullptr) every column is numeric.
std::vector<bool> TiposDe(const std::vector<int>& limites, const std::string_view* linea);

// A line made only of blanks, control characters and ruling characters ("-", "=", "_", 0xC4,
// 0xCD); an empty line is one too.
bool SoloRegla(std::string_view linea);

// The column name the title line gives: "cabecera" over positions inicio..inicio+ancho-1, trimmed
// of blanks and control characters, or "Campo<k>" when that is empty.
std::string TituloColumna(std::string_view cabecera, int inicio, int ancho, int k);

// The columns of a load as a user edits them. Starts from the load's own; the last boundary (the
// end of the range) never moves, so every byte of every line stays inside a column.
class EdicionColumnas {
 public:
  explicit EdicionColumnas(const ListadoLimpio& r);

  int Columnas() const { return static_cast<int>(limites_.size()) - 1; }
  // LimiteColumna as edited (entry 0 is 0).
  const std::vector<int>& Limites() const { return limites_; }
  // The position of the range's end: the last boundary.
  int Fin() const { return limites_.back(); }
  bool Numerica(int k) const { return numerica_[k]; }
  // The name of column k (1..n): the one the user gave, or the title line's (TituloColumna).
  std::string Nombre(int k) const;
  bool NombrePropio(int k) const { return !nombres_[k].empty(); }

  // Makes "p" the last position of a column, splitting the one that holds it; both halves take
  // the detection's type rule (from the first data line that is not SoloRegla), the left one
  // keeps the name. False (nothing changes) when p is already a boundary or outside 1..Fin()-1.
  bool AnadeLimite(int p);
  // Removes boundary i (1..n-1), joining columns i and i+1 into one with column i's name and a type
  // by the rule. False for the last boundary or an index out of range.
  bool QuitaLimite(int i);
  // Moves boundary i (1..n-1) to p, strictly between its neighbours; names and types stay.
  bool MueveLimite(int i, int p);
  // The boundary at "p", or 0 when none is there.
  int LimiteEn(int p) const;
  // The column that holds position p (1..n), clamped to the first and last.
  int ColumnaEn(int p) const;

  void PonNombre(int k, std::string nombre);  // empty: back to the title line's
  void PonNumerica(int k, bool numerica);

  // Finds the boundaries again as the load does, but over the cleaned lines that are not made only
  // of blanks and ruling characters (SoloRegla), and the types from the first such line. The
  // names the user gave are dropped.
  void Redetecta();

  // Writes these columns into "r" (LimiteColumna, ColumnaNumerica, NombresColumna).
  void AplicaA(ListadoLimpio& r) const;

 private:
  bool TipoPorRegla(int k) const;

  const ListadoLimpio* r_;
  std::string_view primera_;  // the data line the types are taken from
  bool hayPrimera_ = false;
  std::vector<int> limites_;
  std::vector<bool> numerica_;
  std::vector<std::string> nombres_;  // by column, entry 0 unused; empty: the title line's
};

// Sets the columns of "r" by hand: "ultimas" are the last positions of the columns, strictly
// increasing from 1; "tipos", when not empty, one per position ('D' Double, 'C' Char, either
// case). Text beyond the last position, when any cleaned line has some, goes into one more column
// that reaches the load's end; a column without a given type takes the detection's rule, from the
// first data line that is not SoloRegla. Throws
// std::invalid_argument (a Spanish text, UTF-8) for a malformed list; "r" is left as it was.
void FijaColumnas(ListadoLimpio& r, const std::vector<int>& ultimas, std::string_view tipos);

// The same, gathered from the cleaned data lines as they pass, so that a load that streams its
// lines to the cleaned file keeps none of them: "Ve" takes every data line in order (the empty
// first line left out), then "AplicaA" sets the columns of "r" exactly as FijaColumnas would have
// with those lines in "r.lineas", and throws as it does (leaving "r" as it was). Needs of the lines
// only the first one that is not SoloRegla and how far text reaches past the last position.
class ColumnasFijas {
 public:
  ColumnasFijas(std::vector<int> ultimas, std::string tipos);
  void Ve(std::string_view linea) {
    if (linea.size() > ultima_ && linea.size() > fin_) MiraCola(linea);
    if (!hayPrimera_) MiraPrimera(linea);
  }
  void AplicaA(ListadoLimpio& r) const;

 private:
  void MiraCola(std::string_view linea);
  void MiraPrimera(std::string_view linea);

  std::vector<int> ultimas_;
  std::string tipos_;
  size_t ultima_ = 0;  // the last position given
  size_t fin_ = 0;     // the longest line with text past it
  std::string primera_;
  bool hayPrimera_ = false;
};

// Sets only the types of the detected columns: one letter per column, as above.
void FijaTipos(ListadoLimpio& r, std::string_view tipos);

// "CDDC" as ColumnaNumerica (entry 0 false, then true for each 'D'). Throws std::invalid_argument
// for an empty list or a letter other than C or D (either case).
std::vector<bool> LeeTipos(std::string_view tipos);

// "8,20,31" as positions. Throws std::invalid_argument for anything but positive whole numbers
// separated by commas.
std::vector<int> LeePosiciones(std::string_view texto);

}  // namespace conv
