/*
 * Reads the rows of a prepared statement in two ways: Consulta steps straight through it, while
 * ResultadoPaginado gives any row and column. ResultadoPaginado reads pages of kFilasPagina rows
 * into a compact byte form and caches them under a byte budget, evicting the least recently used
 * first. To jump it uses a second statement that wraps the original in LIMIT -1 OFFSET ?1 when
 * that prepares, and otherwise resets and steps the original. CuentaFilas wraps it in SELECT
 * count(*) the same way, falling back to reading every row. Every step goes through Paso, so
 * engine errors become exceptions from Conexion::Comprueba.
 */
#include "converter/consulta/consulta.h"

#include <cstring>

#include "shared/core/error.h"
#include "shared/core/recorte.h"

namespace conv {

namespace {

Valor LeeValor(sqlite3_stmt* st, int i) {
  Valor v;
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
      break;
    case SQLITE_INTEGER:
      v.tipo = TipoValor::kEntero;
      v.entero = sqlite3_column_int64(st, i);
      break;
    case SQLITE_FLOAT:
      v.tipo = TipoValor::kReal;
      v.real = sqlite3_column_double(st, i);
      break;
    default: {  // text, and blobs read as text
      v.tipo = TipoValor::kTexto;
      // The text is taken before its byte count, so the count matches that text and embedded zero
      // bytes are kept. The view points into the engine's current row and lasts only until the
      // next step or reset.
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      v.texto = std::string_view(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
    }
  }
  return v;
}

std::vector<std::string> NombresCampos(sqlite3_stmt* st) {
  std::vector<std::string> campos;
  for (int i = 0; i < sqlite3_column_count(st); ++i) {
    const char* n = sqlite3_column_name(st, i);
    campos.emplace_back(n ? n : "");
  }
  return campos;
}

// True on a row and false when the statement is done; any other result goes to Comprueba, which
// throws for it.
bool Paso(Conexion& con, sqlite3_stmt* st) {
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  con.Comprueba(rc);
  return false;
}

// The statement as prepared, without the semicolons and blanks that end it, on lines of its own
// so that it can stand inside parentheses (a final "-- comment" included).
std::string Envuelve(sqlite3_stmt* st, std::string_view antes, std::string_view despues) {
  // For example, "SELECT a FROM t;" becomes "SELECT count(*) FROM (\nSELECT a FROM t\n)"; the line
  // break before ")" keeps a trailing "-- comment" from swallowing it.
  const std::string_view s = uf::RecortaDerecha(sqlite3_sql(st), uf::kFinDeSentencia);
  return std::string(antes) + "\n" + std::string(s) + "\n" + std::string(despues);
}

// Appends the first n bytes of v as stored in memory (n is 8 or 4 here); ValorEn reads them back
// the same way with memcpy.
void PonUint(std::string& d, uint64_t v, size_t n) { d.append(reinterpret_cast<const char*>(&v), n); }

}  // namespace

Consulta::Consulta(Conexion& con, std::string_view sql) : con_(&con), st_(con.Prepara(sql)) {
  // Names are read once at preparation; stepping does not change them.
  campos_ = NombresCampos(st_.get());
}

bool Consulta::Siguiente() { return Paso(*con_, st_.get()); }

Valor Consulta::Columna(int i) const { return LeeValor(st_.get(), i); }

// After a reset, the next Siguiente starts again from the first row.
void Consulta::Reinicia() { sqlite3_reset(st_.get()); }

size_t CuentaFilas(Conexion& con, std::string_view sql) {
  Sentencia original = con.Prepara(sql);
  std::optional<Sentencia> cuenta;
  try {
    // The wrapped text goes through Conexion::Prepara like any statement; if it is refused, the
    // original is stepped to the end and its rows are counted.
    cuenta = con.Prepara(Envuelve(original.get(), "SELECT count(*) FROM (", ")"));
  } catch (const uf::ErrorSistema&) {
    // Not every statement can stand in a subquery: count by reading it.
    size_t n = 0;
    while (Paso(con, original.get())) ++n;
    return n;
  }
  // count(*) yields one row; if there is none, the count is taken as zero.
  if (!Paso(con, cuenta->get())) return 0;
  return static_cast<size_t>(sqlite3_column_int64(cuenta->get(), 0));
}

ResultadoPaginado::ResultadoPaginado(Conexion& con, std::string_view sql, size_t presupuesto)
    : con_(&con), original_(con.Prepara(sql)), presupuesto_(presupuesto) {
  campos_ = NombresCampos(original_.get());
  try {
    // ?1 is bound to the row to jump to, and LIMIT -1 sets no upper bound.
    saltos_ = con.Prepara(Envuelve(original_.get(), "SELECT * FROM (", ") LIMIT -1 OFFSET ?1"));
  } catch (const uf::ErrorSistema&) {
    // With no jump statement, SaltaA resets the original and steps it forward.
    saltos_.reset();  // jumps then read their way forward
  }
}

std::pair<std::string, std::string> ResultadoPaginado::Origen(int c) const {
  // Both names come from the engine's column metadata; for a computed column at least one is null,
  // and the pair is two empty strings.
  const char* tabla = sqlite3_column_table_name(original_.get(), c);
  const char* campo = sqlite3_column_origin_name(original_.get(), c);
  if (!tabla || !campo) return {};
  return {tabla, campo};
}

size_t ResultadoPaginado::Filas() {
  // Counting prepares its own statements, so activo_ and posicion_ are not moved.
  if (!filas_) filas_ = CuentaFilas(*con_, sqlite3_sql(original_.get()));
  return *filas_;
}

void ResultadoPaginado::SaltaA(size_t fila) {
  // The live statement is already at the row: after page 0 is read posicion_ is 256, so page 1
  // goes on without a new jump.
  if (activo_ && posicion_ == fila) return;
  if (saltos_) {
    sqlite3_reset(saltos_.get());
    // Rebinding the offset on the reset statement makes its next row "fila"; page 3, for example,
    // binds 768.
    con_->Comprueba(sqlite3_bind_int64(saltos_.get(), 1, static_cast<sqlite3_int64>(fila)));
    activo_ = saltos_.get();
    posicion_ = fila;
    return;
  }
  // Going back restarts the original from row 0; going forward keeps stepping. The loop stops
  // early when the result ends, and posicion_ is then the row count.
  if (!activo_ || fila < posicion_) {
    sqlite3_reset(original_.get());
    activo_ = original_.get();
    posicion_ = 0;
  }
  while (posicion_ < fila && Paso(*con_, activo_)) ++posicion_;
}

const ResultadoPaginado::Pagina& ResultadoPaginado::PaginaDe(size_t numero) {
  if (auto it = paginas_.find(numero); it != paginas_.end()) {
    // A hit splices the page's own node to the front of lru_, so the iterator stored in the page
    // stays valid.
    lru_.splice(lru_.begin(), lru_, it->second.uso);
    return it->second;
  }
  SaltaA(numero * kFilasPagina);
  Pagina p;
  const int n = Columnas();
  // Reads up to kFilasPagina rows or until the end, so the last page may be short and a page past
  // the end is empty.
  for (size_t f = 0; f < kFilasPagina && Paso(*con_, activo_); ++f) {
    ++posicion_;
    // Each row is, per column, a type byte followed by 8 bytes for an integer or real, a 4-byte
    // length plus the bytes for text, or nothing for null; a row (5, "ab") takes 1+8 + 1+4+2 = 16
    // bytes.
    p.inicio.push_back(static_cast<uint32_t>(p.datos.size()));
    for (int c = 0; c < n; ++c) {
      const Valor v = LeeValor(activo_, c);
      p.datos += static_cast<char>(v.tipo);
      if (v.tipo == TipoValor::kEntero) PonUint(p.datos, static_cast<uint64_t>(v.entero), 8);
      if (v.tipo == TipoValor::kReal) p.datos.append(reinterpret_cast<const char*>(&v.real), 8);
      if (v.tipo == TipoValor::kTexto) {
        PonUint(p.datos, v.texto.size(), 4);
        p.datos.append(v.texto);
      }
    }
  }
  // Asks to release spare capacity, so the size charged to usado_ is close to the memory held.
  p.datos.shrink_to_fit();
  // Drop the least recently used pages beyond the budget; the newest always stays.
  while (!lru_.empty() && usado_ + p.datos.size() > presupuesto_) {
    auto viejo = paginas_.find(lru_.back());
    usado_ -= viejo->second.datos.size();
    paginas_.erase(viejo);
    lru_.pop_back();
  }
  usado_ += p.datos.size();
  lru_.push_front(numero);
  p.uso = lru_.begin();
  // The page number cannot already be in the map, since a hit returned above, so emplace inserts
  // it. References to map elements survive rehashing, so the returned page stays valid until a
  // later PaginaDe evicts it.
  return paginas_.emplace(numero, std::move(p)).first->second;
}

Valor ResultadoPaginado::ValorEn(size_t fila, int columna) {
  // Row 600, for example, is row 88 of page 2, since 2 × 256 + 88 = 600.
  const Pagina& p = PaginaDe(fila / kFilasPagina);
  const size_t f = fila % kFilasPagina;
  Valor v;
  // A row past the end of the result or a column out of range gives a null value.
  if (f >= p.inicio.size() || columna < 0 || columna >= Columnas()) return v;
  const char* d = p.datos.data() + p.inicio[f];
  // Values differ in length, so the columns before the wanted one are decoded and skipped; a text
  // view points into the cached page.
  for (int c = 0;; ++c) {
    v = Valor{};
    v.tipo = static_cast<TipoValor>(*d++);
    if (v.tipo == TipoValor::kEntero) {
      std::memcpy(&v.entero, d, 8);
      d += 8;
    } else if (v.tipo == TipoValor::kReal) {
      std::memcpy(&v.real, d, 8);
      d += 8;
    } else if (v.tipo == TipoValor::kTexto) {
      uint32_t n = 0;
      std::memcpy(&n, d, 4);
      v.texto = std::string_view(d + 4, n);
      d += 4 + n;
    }
    if (c == columna) return v;
  }
}

}  // namespace conv
