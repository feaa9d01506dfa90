#include "converter/consulta/modulo_texto.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "shared/core/recorte.h"

namespace conv {

namespace {

struct Tabla : sqlite3_vtab {
  DefinicionTabla def;
  bool cabecera = true;
};

struct Cursor : sqlite3_vtab_cursor {
  const char* datos = nullptr;  // the mapped file
  size_t tamano = 0;
  size_t inicio = 0, fin = 0;  // the current line, without its line break
  size_t siguiente = 0;        // where the next line starts
  size_t soltado = 0;          // the mapping before this offset has been handed back
  sqlite3_int64 fila = 0;
  bool eof = true;
  std::string texto;  // decoded text of the last column asked for
};

std::string Entrecomilla(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::string Declaracion(const DefinicionTabla& d) {
  std::string sql = "CREATE TABLE x(";
  const auto nombres = NombresCampos(d);
  for (size_t k = 0; k < nombres.size(); ++k)
    sql += (k ? ", " : "") + Entrecomilla(nombres[k]) + (d.columnas[k].numerica ? " REAL" : " TEXT");
  return sql + ")";
}

int Conecta(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** vt, char** error) {
  const auto& pendiente = *static_cast<const std::unique_ptr<TablaPendiente>*>(aux);
  if (!pendiente) {
    *error = sqlite3_mprintf("tabla de texto sin descripci\xC3\xB3n");
    return SQLITE_ERROR;
  }
  auto t = std::make_unique<Tabla>();
  std::memset(static_cast<sqlite3_vtab*>(t.get()), 0, sizeof(sqlite3_vtab));
  t->def = pendiente->definicion;
  t->cabecera = pendiente->cabecera;
  // The engine's own message for this ("too many columns on x") names neither the file nor the way out.
  const int maximo = sqlite3_limit(db, SQLITE_LIMIT_COLUMN, -1);
  if (t->def.columnas.size() > static_cast<size_t>(maximo)) {
    *error = sqlite3_mprintf(
        "El fichero %s tiene %llu columnas y el motor SQL admite %d por tabla: las consultas no pueden "
        "leerlo, aunque tabulor-cli sin --sql s\xC3\xAD lo convierte a CSV o SYLK.",
        t->def.ruta.c_str(), static_cast<unsigned long long>(t->def.columnas.size()), maximo);
    return SQLITE_ERROR;
  }
  const int rc = sqlite3_declare_vtab(db, Declaracion(t->def).c_str());
  if (rc != SQLITE_OK) {
    *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
    return rc;
  }
  *vt = t.release();
  return SQLITE_OK;
}

int Desconecta(sqlite3_vtab* vt) {
  delete static_cast<Tabla*>(vt);
  return SQLITE_OK;
}

int MejorIndice(sqlite3_vtab*, sqlite3_index_info* info) {
  info->estimatedCost = 1e9;  // a full scan is all there is
  info->estimatedRows = 1'000'000;
  return SQLITE_OK;
}

int Abre(sqlite3_vtab* vt, sqlite3_vtab_cursor** cur) {
  const Tabla* t = static_cast<Tabla*>(vt);
  auto c = std::make_unique<Cursor>();
  std::memset(static_cast<sqlite3_vtab_cursor*>(c.get()), 0, sizeof(sqlite3_vtab_cursor));
  const int fd = ::open(t->def.ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    sqlite3_free(vt->zErrMsg);
    vt->zErrMsg = sqlite3_mprintf("Cannot open file %s", t->def.ruta.c_str());
    return SQLITE_ERROR;
  }
  c->tamano = static_cast<size_t>(st.st_size);
  if (c->tamano > 0) {
    void* m = ::mmap(nullptr, c->tamano, PROT_READ, MAP_PRIVATE, fd, 0);
    if (m == MAP_FAILED) {
      ::close(fd);
      sqlite3_free(vt->zErrMsg);
      vt->zErrMsg = sqlite3_mprintf("Cannot open file %s", t->def.ruta.c_str());
      return SQLITE_ERROR;
    }
    ::madvise(m, c->tamano, MADV_SEQUENTIAL);
    c->datos = static_cast<const char*>(m);
  }
  ::close(fd);
  *cur = c.release();
  return SQLITE_OK;
}

int Cierra(sqlite3_vtab_cursor* cur) {
  Cursor* c = static_cast<Cursor*>(cur);
  if (c->datos) ::munmap(const_cast<char*>(c->datos), c->tamano);
  delete c;
  return SQLITE_OK;
}

// Moves to the line that starts at c->siguiente. Lines end at LF, with an optional CR before it;
// a final line break adds no line.
void LeeLinea(Cursor* c) {
  if (c->siguiente >= c->tamano) {
    c->eof = true;
    return;
  }
  c->inicio = c->siguiente;
  // A scan reads forward: the pages already read are handed back as it goes, so a large file
  // never stays mapped whole (they remain in the system's cache, and come back if read again).
  constexpr size_t kTramo = 8u << 20;
  if (c->inicio - c->soltado >= kTramo) {
    static const size_t pagina = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t hasta = c->inicio / pagina * pagina;
    ::madvise(const_cast<char*>(c->datos) + c->soltado, hasta - c->soltado, MADV_DONTNEED);
    c->soltado = hasta;
  }
  const void* lf = std::memchr(c->datos + c->inicio, '\n', c->tamano - c->inicio);
  size_t fin = lf ? static_cast<size_t>(static_cast<const char*>(lf) - c->datos) : c->tamano;
  c->siguiente = lf ? fin + 1 : c->tamano;
  if (fin > c->inicio && c->datos[fin - 1] == '\r') --fin;
  c->fin = fin;
  ++c->fila;
}

int Siguiente(sqlite3_vtab_cursor* cur) {
  LeeLinea(static_cast<Cursor*>(cur));
  return SQLITE_OK;
}

int Filtra(sqlite3_vtab_cursor* cur, int, const char*, int, sqlite3_value**) {
  Cursor* c = static_cast<Cursor*>(cur);
  c->siguiente = 0;
  c->soltado = 0;
  c->fila = 0;
  c->eof = false;
  LeeLinea(c);
  if (static_cast<Tabla*>(cur->pVtab)->cabecera && !c->eof) {
    c->fila = 0;
    LeeLinea(c);
  }
  return SQLITE_OK;
}

int Fin(sqlite3_vtab_cursor* cur) { return static_cast<Cursor*>(cur)->eof; }

int Columna(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int i) {
  Cursor* c = static_cast<Cursor*>(cur);
  const Tabla* t = static_cast<Tabla*>(cur->pVtab);
  const ColumnaTexto& col = t->def.columnas[static_cast<size_t>(i)];
  const size_t largo = c->fin - c->inicio;
  const size_t desde = std::min(col.desde, largo);
  const std::string_view pieza(c->datos + c->inicio + desde, std::min(col.ancho, largo - desde));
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
    sqlite3_result_text(ctx, texto.data(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
  } else {
    c->texto.clear();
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
  m.iVersion = 1;
  m.xCreate = Conecta;
  m.xConnect = Conecta;
  m.xBestIndex = MejorIndice;
  m.xDisconnect = Desconecta;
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

const sqlite3_module kModulo = Modulo();

}  // namespace

int RegistraModuloTexto(sqlite3* db, const std::unique_ptr<TablaPendiente>* pendiente) {
  return sqlite3_create_module_v2(db, "texto", &kModulo,
                                  const_cast<std::unique_ptr<TablaPendiente>*>(pendiente), nullptr);
}

}  // namespace conv
