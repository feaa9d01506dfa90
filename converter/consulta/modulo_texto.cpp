/*
 * Exposes a fixed-width text file to SQLite as a read-only virtual table module named "texto".
 * SentenciaTablaTexto builds the CREATE VIRTUAL TABLE statement. Its arguments reach Conecta,
 * which reads the table's definition and declares REAL and TEXT columns. Each cursor opens the
 * file once in Abre. Filtra starts a fresh line reader on that descriptor for every scan and skips
 * the header line. Siguiente advances one line at a time, and Columna cuts each field out of the
 * current line by position and width.
 */
#include "converter/consulta/modulo_texto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "converter/consulta/tabla_texto.h"
#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/lector_lineas_bloques.h"

#include "shared/core/recorte.h"

namespace conv {

namespace {

// The table's definition: its columns, code page and the path its rows are read from (the "real"
// argument). cabecera says whether the first line is left out.
struct Tabla : sqlite3_vtab {
  DefinicionTabla def;
  bool cabecera = true;
};

struct Cursor : sqlite3_vtab_cursor {
  int fd = -1;  // the file, opened once; every scan reads it from its start
  std::optional<uf::LectorLineasBloques> lector;
  std::string_view linea;  // the current row, without its line break; lives in the reader's block
  // The row id handed to SQLite: 1 for the first data row, since Filtra resets it after the header
  // line.
  sqlite3_int64 fila = 0;
  bool eof = true;
  std::string texto;  // decoded text of the last column asked for
};

// Wraps s in the quote and doubles any quote inside it, so a"b with '"' becomes "a""b".
std::string Entrecomilla(const std::string& s, char comilla) {
  std::string out(1, comilla);
  for (const char c : s) {
    out += c;
    if (c == comilla) out += comilla;
  }
  return out + comilla;
}

// For columns Nombre (text) and Importe (numeric) this gives CREATE TABLE x("Nombre" TEXT,
// "Importe" REAL).
std::string Declaracion(const DefinicionTabla& d) {
  std::string sql = "CREATE TABLE x(";
  const auto nombres = NombresCampos(d);
  for (size_t k = 0; k < nombres.size(); ++k)
    sql += (k ? ", " : "") + Entrecomilla(nombres[k], '"') + (d.columnas[k].numerica ? " REAL" : " TEXT");
  return sql + ")";
}

std::string_view Recorta(std::string_view s) { return uf::Recorta(s, uf::kEspacioYTabulador); }

struct Argumentos {
  std::string fichero, real;
  bool cabecera = true;
};

// The arguments after the module's name; throws uf::ErrorSistema on one it does not know.
Argumentos LeeArgumentos(int argc, const char* const* argv) {
  Argumentos a;
  bool hayFichero = false;
  // SQLite passes the module name, the database name and the table name first, so the user's
  // arguments start at index 3.
  for (int i = 3; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const size_t igual = arg.find('=');
    const std::string_view clave = Recorta(arg.substr(0, igual));
    std::string_view crudo =
        igual == std::string_view::npos ? std::string_view() : Recorta(arg.substr(igual + 1));
    std::string valor;
    // A value in single quotes loses the outer pair, and '' inside collapses to one quote:
    // 'O''Neil' gives O'Neil.
    if (crudo.size() >= 2 && crudo.front() == '\'' && crudo.back() == '\'') {
      crudo = crudo.substr(1, crudo.size() - 2);
      for (size_t k = 0; k < crudo.size(); ++k) {
        valor += crudo[k];
        if (crudo[k] == '\'' && k + 1 < crudo.size() && crudo[k + 1] == '\'') ++k;
      }
    } else {
      valor = std::string(crudo);
    }
    // fichero and real need an '=', and cabecera takes only 0 or 1. Any other key or value throws.
    if (clave == "fichero" && igual != std::string_view::npos) {
      a.fichero = std::move(valor);
      hayFichero = true;
    } else if (clave == "real" && igual != std::string_view::npos) {
      a.real = std::move(valor);
    } else if (clave == "cabecera" && (valor == "0" || valor == "1")) {
      a.cabecera = valor == "1";
    } else {
      throw uf::ErrorSistema("Argumento no v\xE1lido de una tabla de texto: " + std::string(arg));
    }
  }
  if (!hayFichero || a.fichero.empty())
    throw uf::ErrorSistema("Una tabla de texto necesita su fichero (fichero='...').");
  // Without real, the rows are read from the same file the definition is looked up by.
  if (a.real.empty()) a.real = a.fichero;
  return a;
}

// The message goes back to the engine as it is: it is in the single-byte code page the callers
// show, and the engine copies it unchanged.
int Falla(char** error, const char* texto) {
  *error = sqlite3_mprintf("%s", texto);
  return SQLITE_ERROR;
}

int Conecta(sqlite3* db, void*, int argc, const char* const* argv, sqlite3_vtab** vt, char** error) {
  try {
    const Argumentos a = LeeArgumentos(argc, argv);
    auto t = std::make_unique<Tabla>();
    // Only the sqlite3_vtab base is zeroed, as SQLite expects; the unique_ptr frees the table if
    // anything below throws.
    std::memset(static_cast<sqlite3_vtab*>(t.get()), 0, sizeof(sqlite3_vtab));
    const std::string carpeta = uf::CarpetaDe(a.fichero);
    t->def = LeeDefinicion(carpeta, a.fichero.substr(carpeta.size()));
    t->def.ruta = a.real;
    t->cabecera = a.cabecera;
    // The engine's own message for this ("too many columns on x") names neither the file nor the way out.
    const int maximo = sqlite3_limit(db, SQLITE_LIMIT_COLUMN, -1);
    if (t->def.columnas.size() > static_cast<size_t>(maximo))
      throw uf::ErrorSistema(MensajeDemasiadasColumnas(t->def.ruta, t->def.columnas.size(), maximo));
    const int rc = sqlite3_declare_vtab(db, Declaracion(t->def).c_str());
    if (rc != SQLITE_OK)
      return Falla(error, uf::DesdeUtf8(sqlite3_errmsg(db), uf::CodePage::kCp1252).c_str());
    *vt = t.release();
    return SQLITE_OK;
  } catch (const uf::ErrorSistema& e) {
    return Falla(error, e.what());
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  }
}

// Two functions, so that the module is not eponymous: "SELECT * FROM texto" names no table.
int Crea(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** vt, char** error) {
  return Conecta(db, aux, argc, argv, vt, error);
}

int Desconecta(sqlite3_vtab* vt) {
  delete static_cast<Tabla*>(vt);
  return SQLITE_OK;
}

// No constraint is marked as used, so SQLite checks every WHERE term itself, and Filtra ignores
// the index arguments.
int MejorIndice(sqlite3_vtab*, sqlite3_index_info* info) {
  info->estimatedCost = 1e9;  // a full scan is all there is
  info->estimatedRows = 1'000'000;
  return SQLITE_OK;
}

// Any earlier message is freed before it is replaced, since SQLite reads zErrMsg after the failing
// call.
int ErrorDeTabla(sqlite3_vtab* vt, const std::string& texto) {
  sqlite3_free(vt->zErrMsg);
  vt->zErrMsg = sqlite3_mprintf("%s", texto.c_str());
  return SQLITE_ERROR;
}

int Abre(sqlite3_vtab* vt, sqlite3_vtab_cursor** cur) {
  const Tabla* t = static_cast<Tabla*>(vt);
  // The path was confined when the table was made; O_NOFOLLOW keeps a link put there since
  // from being followed.
  const int fd = ::open(t->def.ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat st;
  // Only a regular file is accepted; the descriptor is closed on every failure path.
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    return ErrorDeTabla(vt, "Cannot open file " + t->def.ruta);
  }
#ifdef POSIX_FADV_SEQUENTIAL
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  // Allocation must not throw into SQLite, so failure is returned as SQLITE_NOMEM.
  auto c = new (std::nothrow) Cursor;
  if (!c) {
    ::close(fd);
    return SQLITE_NOMEM;
  }
  std::memset(static_cast<sqlite3_vtab_cursor*>(c), 0, sizeof(sqlite3_vtab_cursor));
  c->fd = fd;
  *cur = c;
  return SQLITE_OK;
}

int Cierra(sqlite3_vtab_cursor* cur) {
  Cursor* c = static_cast<Cursor*>(cur);
  // The reader reads through fd, so it goes before the descriptor is closed.
  c->lector.reset();
  if (c->fd >= 0) ::close(c->fd);
  delete c;
  return SQLITE_OK;
}

// Moves to the next line. A file that shrinks while it is read simply ends sooner.
int LeeLinea(Cursor* c) {
  try {
    uf::LectorLineasBloques::Linea l;
    if (c->lector->Siguiente(l)) {
      c->linea = l.texto;
      ++c->fila;
    } else {
      c->linea = {};
      c->eof = true;
    }
    return SQLITE_OK;
  } catch (const uf::ErrorSistema&) {
    // A read failure ends the scan and is reported like a failed open.
    c->eof = true;
    return ErrorDeTabla(c->pVtab, "Cannot open file " + static_cast<const Tabla*>(c->pVtab)->def.ruta);
  } catch (const std::bad_alloc&) {
    c->eof = true;
    return SQLITE_NOMEM;
  }
}

int Siguiente(sqlite3_vtab_cursor* cur) { return LeeLinea(static_cast<Cursor*>(cur)); }

int Filtra(sqlite3_vtab_cursor* cur, int, const char*, int, sqlite3_value**) {
  Cursor* c = static_cast<Cursor*>(cur);
  const Tabla* t = static_cast<Tabla*>(cur->pVtab);
  try {
    c->lector.reset();
    // A new reader per scan reads the same descriptor again from its start, so a query that scans
    // the table twice gets the same rows.
    c->lector.emplace(uf::LectorLineasBloques::DeDescriptor(c->fd, t->def.ruta));
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  }
  c->fila = 0;
  c->eof = false;
  int rc = LeeLinea(c);
  // The first line read is the header and is dropped. On an empty file eof is already set and no
  // second read happens.
  if (rc == SQLITE_OK && t->cabecera && !c->eof) {
    c->fila = 0;
    rc = LeeLinea(c);
  }
  return rc;
}

int Fin(sqlite3_vtab_cursor* cur) { return static_cast<Cursor*>(cur)->eof; }

int Columna(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int i) {
  Cursor* c = static_cast<Cursor*>(cur);
  const Tabla* t = static_cast<Tabla*>(cur->pVtab);
  const ColumnaTexto& col = t->def.columnas[static_cast<size_t>(i)];
  const size_t largo = c->linea.size();
  // Start and width are clamped to the line: on a 5-byte line a field at 8 with width 4 is empty,
  // and an empty text field yields NULL.
  const size_t desde = std::min(col.desde, largo);
  const std::string_view pieza = c->linea.substr(desde, std::min(col.ancho, largo - desde));
  if (col.numerica) {
    if (const auto v = LeeDouble(pieza))
      sqlite3_result_double(ctx, *v);
    else
      sqlite3_result_null(ctx);
    return SQLITE_OK;
  }
  // Plain ASCII goes to the engine straight from the file; anything else is decoded first.
  const std::string_view texto = uf::Recorta(pieza, uf::kEspacioYTabulador);
  bool ascii = true;
  for (size_t k = 0; k < texto.size() && ascii; ++k) ascii = (texto[k] & 0x80) == 0;
  if (texto.empty()) {
    sqlite3_result_null(ctx);
  } else if (ascii) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since linea points into the reader's block,
    // which the next read replaces.
    sqlite3_result_text(ctx, texto.data(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
  } else {
    c->texto.clear();
    // Decoded into the cursor's buffer, which is reused for each non-ASCII column; SQLite copies
    // it at once.
    LeeChar(pieza, t->def.pagina, c->texto);
    sqlite3_result_text(ctx, c->texto.data(), static_cast<int>(c->texto.size()), SQLITE_TRANSIENT);
  }
  return SQLITE_OK;
}

int IdFila(sqlite3_vtab_cursor* cur, sqlite3_int64* id) {
  *id = static_cast<Cursor*>(cur)->fila;
  return SQLITE_OK;
}

sqlite3_module Modulo() {
  sqlite3_module m{};
  // Version 1 with no update callbacks: the table can only be read.
  m.iVersion = 1;
  m.xCreate = Crea;
  m.xConnect = Conecta;
  m.xBestIndex = MejorIndice;
  m.xDisconnect = Desconecta;
  // Dropping the table only frees it, as Desconecta does; the file on disk is left alone.
  m.xDestroy = Desconecta;
  m.xOpen = Abre;
  m.xClose = Cierra;
  m.xFilter = Filtra;
  m.xNext = Siguiente;
  m.xEof = Fin;
  m.xColumn = Columna;
  m.xRowid = IdFila;
  return m;
}

// Built once at load time; SQLite keeps the pointer for as long as the module stays registered.
const sqlite3_module kModulo = Modulo();

}  // namespace

std::string MensajeDemasiadasColumnas(const std::string& ruta, size_t columnas, int maximo) {
  // The text holds single-byte code page characters (\xED), like the module's other messages.
  return "El fichero " + ruta + " tiene " + std::to_string(columnas) + " columnas y el motor SQL admite " +
         std::to_string(maximo) +
         " por tabla: las consultas no pueden leerlo, aunque tabulor-cli sin --sql s\xED lo convierte a CSV "
         "o "
         "SYLK.";
}

int RegistraModuloTexto(sqlite3* db) {
  return sqlite3_create_module_v2(db, "texto", &kModulo, nullptr, nullptr);
}

std::string SentenciaTablaTexto(const std::string& tabla, const std::string& fichero, const std::string& real,
                                bool cabecera) {
  // For table T#txt on /d/T.txt with a header this gives CREATE VIRTUAL TABLE temp."T#txt" USING
  // texto(fichero='/d/T.txt', real='/d/T.txt', cabecera=1).
  return "CREATE VIRTUAL TABLE temp." + Entrecomilla(tabla, '"') +
         " USING texto(fichero=" + Entrecomilla(fichero, '\'') + ", real=" + Entrecomilla(real, '\'') +
         ", cabecera=" + (cabecera ? "1" : "0") + ")";
}

}  // namespace conv
