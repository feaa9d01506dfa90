#pragma once
// Results of a statement over the text driver: a forward cursor for writers that stream
// (Consulta) and a paged, random-access view for the grid (ResultadoPaginado).

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "converter/consulta/driver.h"

namespace conv {

enum class TipoValor : uint8_t { kNulo, kEntero, kReal, kTexto };

// One value of a row. "texto" (UTF-8) lives as long as the row it came from.
struct Valor {
  TipoValor tipo = TipoValor::kNulo;
  int64_t entero = 0;
  double real = 0;
  std::string_view texto;
};

// Rows read forward, one at a time, from the first: what the writers of salida.h take.
class Filas {
 public:
  virtual ~Filas() = default;
  // Field names (UTF-8), in column order.
  virtual const std::vector<std::string>& Campos() const = 0;
  int Columnas() const { return static_cast<int>(Campos().size()); }
  // Moves to the next row; false after the last. Throws uf::ErrorSistema on a read error.
  virtual bool Siguiente() = 0;
  // Column i of the current row; valid until the next Siguiente.
  virtual Valor Columna(int i) const = 0;
  // Back before the first row.
  virtual void Reinicia() = 0;
};

// A statement stepped forward, one row at a time.
class Consulta : public Filas {
 public:
  // Prepares "sql" on "con" (which must outlive this). Throws uf::ErrorSistema.
  Consulta(Conexion& con, std::string_view sql);

  const std::vector<std::string>& Campos() const override { return campos_; }
  bool Siguiente() override;
  Valor Columna(int i) const override;
  void Reinicia() override;

 private:
  Conexion* con_;
  Sentencia st_;
  std::vector<std::string> campos_;
};

// Rows of "sql", counted without reading their columns where the engine allows it.
size_t CuentaFilas(Conexion& con, std::string_view sql);

// Random access to the rows of a statement for a view that shows a window of them. Rows are
// read in pages and kept in a compact form; the least recently used pages are dropped beyond a
// memory budget and read again when needed, so a result of any size needs bounded memory.
class ResultadoPaginado {
 public:
  static constexpr size_t kFilasPagina = 256;

  // Prepares "sql" (errors are thrown here). "presupuesto" caps the bytes of cached rows.
  ResultadoPaginado(Conexion& con, std::string_view sql, size_t presupuesto = 64u << 20);

  const std::vector<std::string>& Campos() const { return campos_; }
  int Columnas() const { return static_cast<int>(campos_.size()); }

  // Where column c comes from: the table and field it reads unchanged, or two empty texts for a
  // computed value.
  std::pair<std::string, std::string> Origen(int c) const;

  // Number of rows: one counting pass, the first time it is asked.
  size_t Filas();

  // Value of row i (< Filas()), column c. Valid until the next call to Valor.
  Valor ValorEn(size_t fila, int columna);

 private:
  struct Pagina {
    std::string datos;             // the rows, one after another, compact
    std::vector<uint32_t> inicio;  // where each row starts in "datos"
    std::list<size_t>::iterator uso;
  };
  const Pagina& PaginaDe(size_t numero);
  void SaltaA(size_t fila);  // the next row the live statement gives is "fila"

  Conexion* con_;
  Sentencia original_;
  Sentencia saltos_;  // "SELECT * FROM (...) LIMIT -1 OFFSET ?": jumps without reading; may be null
  sqlite3_stmt* activo_ = nullptr;
  size_t posicion_ = 0;  // row the next step of activo_ gives
  std::vector<std::string> campos_;
  std::string sql_;  // the statement as prepared
  std::optional<size_t> filas_;
  size_t presupuesto_, usado_ = 0;
  std::unordered_map<size_t, Pagina> paginas_;
  std::list<size_t> lru_;  // most recent first
};

}  // namespace conv
