#include "converter/consulta/driver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "converter/consulta/funciones.h"
#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/recorte.h"

namespace conv {

namespace {

std::string_view Recorta(std::string_view s) { return uf::Recorta(s, uf::kEspacioYFinDeLinea); }

// "k1=v1;k2=\"v;2\"" split at the semicolons outside double quotes; quotes removed from values.
template <typename F>
void RecorreElementos(std::string_view s, F&& f) {
  size_t i = 0;
  while (i <= s.size()) {
    std::string clave, valor;
    bool en_valor = false, comillas = false;
    for (; i < s.size() && (comillas || s[i] != ';'); ++i) {
      const char c = s[i];
      if (c == '"' && comillas && i + 1 < s.size() && s[i + 1] == '"') {
        (en_valor ? valor : clave) += '"';  // a quote inside a quoted value is written twice
        ++i;
      } else if (c == '"') {
        comillas = !comillas;
      } else if (c == '=' && !en_valor) {
        en_valor = true;
      } else {
        (en_valor ? valor : clave) += c;
      }
    }
    ++i;
    if (!Recorta(clave).empty()) f(Recorta(clave), Recorta(valor));
  }
}

bool EsIdentificador(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '#' || c >= 0x80;
}

std::string Entrecomilla(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

const char kEscritura[] = "Solo se admiten consultas (SELECT): Tabulor no modifica los datos ni crea tablas.";
const char kAdjuntar[] = "No se pueden adjuntar otras bases de datos (ATTACH / DETACH).";
const char kAjustes[] = "No se puede cambiar la configuraci\xF3n del motor SQL (PRAGMA).";
const char kExtension[] = "No se pueden cargar extensiones del motor SQL.";

}  // namespace

std::string CadenaConexion(const std::string& carpeta) {
  // A folder whose name holds ";" or a quote, or starts or ends with a blank, is quoted (quotes
  // inside written twice), or it would end the item, open a quoted stretch or lose its blanks.
  const bool comillas = carpeta.find_first_of(";\"") != std::string::npos ||
                        (!carpeta.empty() &&
                         (std::strchr(" \t\r\n", carpeta.front()) || std::strchr(" \t\r\n", carpeta.back())));
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (comillas ? Entrecomilla(carpeta) : carpeta) +
         ";Extended Properties=\"text;HDR=Yes;FMT=Fixed\";Persist Security Info=False";
}

std::string SentenciaCarga(const std::string& fichero) { return "SELECT * FROM [" + fichero + "]"; }

std::string NombreTabla(const std::string& fichero) {
  std::string t = fichero;
  std::replace(t.begin(), t.end(), '.', '#');
  return t;
}

namespace {
ParametrosConexion CompruebaCarpeta(ParametrosConexion p);
}  // namespace

ParametrosConexion LeeCadenaConexion(std::string_view cadena) {
  ParametrosConexion p;
  bool hay_carpeta = false;
  RecorreElementos(cadena, [&](std::string_view clave, std::string_view valor) {
    if (uf::IgualSinCasoAscii(clave, "Data Source")) {
      p.carpeta = std::string(valor);
      hay_carpeta = true;
    } else if (uf::IgualSinCasoAscii(clave, "Extended Properties")) {
      RecorreElementos(valor, [&](std::string_view c, std::string_view v) {
        if (uf::IgualSinCasoAscii(c, "HDR")) {
          p.cabecera = !uf::IgualSinCasoAscii(v, "No");
        } else if (uf::IgualSinCasoAscii(c, "FMT") && !uf::IgualSinCasoAscii(v, "Fixed") &&
                   !uf::IgualSinCasoAscii(v, "FixedLength")) {
          throw uf::ErrorSistema("Formato de texto no admitido (FMT=" + std::string(v) +
                                 "): solo se leen ficheros de ancho fijo.");
        }
      });
    }
  });
  if (!hay_carpeta || p.carpeta.empty())
    throw uf::ErrorSistema("La cadena de conexi\xF3n no indica la carpeta de datos (Data Source).");
  return CompruebaCarpeta(std::move(p));
}

namespace {

ParametrosConexion CompruebaCarpeta(ParametrosConexion p) {
  if (p.carpeta.empty())
    throw uf::ErrorSistema("La cadena de conexi\xF3n no indica la carpeta de datos (Data Source).");
  if (p.carpeta.back() != '/') p.carpeta += '/';
  struct stat st;
  if (::stat(p.carpeta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw uf::ErrorSistema("No existe la carpeta de datos " + p.carpeta);
  return p;
}

// What one statement may take: a quarter of the machine's memory, for everything the engine holds
// (temporary storage included, kept in memory below), and no single value beyond a quarter of that.
int64_t LimiteMemoria() {
  const long paginas = ::sysconf(_SC_PHYS_PAGES), pagina = ::sysconf(_SC_PAGESIZE);
  const int64_t total = paginas > 0 && pagina > 0 ? int64_t{paginas} * pagina : int64_t{4} << 30;
  return std::max<int64_t>(total / 4, int64_t{256} << 20);
}

const char kMemoria[] =
    "La consulta necesita m\xE1s memoria de la que se le permite (%s MB): pruebe con menos filas o "
    "columnas, o sin ordenar ni agrupar tanto.";
const char kDemasiadoGrande[] =
    "Un valor de la consulta pasa del tama\xF1o m\xE1ximo (%s MB): pruebe con una consulta que lo "
    "construya m\xE1s peque\xF1o.";
const char kFts3[] = "No se puede usar la funci\xF3n fts3_tokenizer.";

}  // namespace

std::string TraduceSentencia(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  size_t i = 0;
  auto copia_hasta = [&](size_t fin) {
    out.append(sql.substr(i, fin - i));
    i = fin;
  };
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`') {
      size_t j = i + 1;
      while (j < sql.size()) {
        if (sql[j] == c) {
          if (j + 1 < sql.size() && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
      copia_hasta(std::min(j, sql.size()));
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const size_t fin = sql.find('\n', i);
      copia_hasta(fin == std::string_view::npos ? sql.size() : fin);
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const size_t fin = sql.find("*/", i + 2);
      copia_hasta(fin == std::string_view::npos ? sql.size() : fin + 2);
    } else if (c == '[') {
      const size_t fin = sql.find(']', i + 1);
      if (fin == std::string_view::npos) {
        copia_hasta(sql.size());  // the engine reports the unclosed bracket
      } else {
        out += Entrecomilla(sql.substr(i + 1, fin - i - 1));
        i = fin + 1;
      }
    } else if (EsIdentificador(static_cast<unsigned char>(c)) && c != '#' && c != '$') {
      size_t j = i;
      while (j < sql.size() && EsIdentificador(static_cast<unsigned char>(sql[j]))) ++j;
      const std::string_view palabra = sql.substr(i, j - i);
      if (palabra.find('#') != std::string_view::npos) {  // no number holds "#": a file's name
        out += Entrecomilla(palabra);
        i = j;
      } else {
        copia_hasta(j);
      }
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

Conexion::Conexion(std::string_view cadena) : Conexion(LeeCadenaConexion(cadena)) {}

Conexion::Conexion(ParametrosConexion parametros) : parametros_(CompruebaCarpeta(std::move(parametros))) {
  // The engine enforces its heap limit through its memory statistics, which must stay on (they
  // are by default). The limit is the whole process's: set once.
  static const int64_t limite = [] {
    sqlite3_hard_heap_limit64(LimiteMemoria());
    return sqlite3_hard_heap_limit64(-1);
  }();
  (void)limite;
  // A connection is used by one thread at a time: no locking of its own either.
  const int rc = sqlite3_open_v2(":memory:", &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string texto = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    throw uf::ErrorSistema(uf::DesdeUtf8(texto, uf::CodePage::kCp1252));
  }
  try {
    Comprueba(sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr));
    Comprueba(sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr));
    Comprueba(sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr));
    // fts3_tokenizer would hand out a code address and accept a pointer.
    Comprueba(sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr));
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kLargoMaximo);
    // Sorts and temporary tables in memory, under the heap limit, rather than in files of any size.
    Comprueba(sqlite3_exec(db_, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr));
    Comprueba(RegistraModuloTexto(db_, &pendiente_));
    Comprueba(RegistraFunciones(db_));
    // Every thousand steps of the engine: a statement stops soon after Interrumpe.
    sqlite3_progress_handler(
        db_, 1000, [](void* yo) { return static_cast<Conexion*>(yo)->interrumpida_.load() ? 1 : 0; }, this);
    Comprueba(sqlite3_set_authorizer(db_, &Conexion::Autoriza, this));
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

// Statements still open keep the engine alive until they are finalized.
Conexion::~Conexion() { sqlite3_close_v2(db_); }

void Conexion::Comprueba(int rc) const {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  if ((rc & 0xFF) == SQLITE_TOOBIG || sqlite3_errcode(db_) == SQLITE_TOOBIG)
    throw uf::ErrorSistema(uf::Formatea(kDemasiadoGrande, std::to_string(kLargoMaximo / 1'000'000)));
  if ((rc & 0xFF) == SQLITE_NOMEM || sqlite3_errcode(db_) == SQLITE_NOMEM)
    throw uf::ErrorSistema(uf::Formatea(kMemoria, std::to_string(sqlite3_hard_heap_limit64(-1) >> 20)));
  throw uf::ErrorSistema(uf::DesdeUtf8(sqlite3_errmsg(db_), uf::CodePage::kCp1252));
}

int Conexion::Autoriza(void* yo, int accion, const char* a, const char* b, const char*, const char*) {
  Conexion* c = static_cast<Conexion*>(yo);
  if (c->interno_) return SQLITE_OK;
  switch (accion) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_FUNCTION:
      if (b && uf::IgualSinCasoAscii(b, "load_extension")) break;
      if (b && uf::IgualSinCasoAscii(b, "fts3_tokenizer")) {
        c->negativa_ = kFts3;
        return SQLITE_DENY;
      }
      return SQLITE_OK;
    case SQLITE_PRAGMA:
      c->negativa_ = kAjustes;
      return SQLITE_DENY;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      c->negativa_ = kAdjuntar;
      return SQLITE_DENY;
    default:
      c->negativa_ = kEscritura;
      return SQLITE_DENY;
  }
  (void)a;
  c->negativa_ = kExtension;
  return SQLITE_DENY;
}

std::string Conexion::FicheroDeTabla(const std::string& nombre) const {
  // A name is first taken literally (a bracketed [A#1.LST.txt] names the file A#1.LST.txt), then
  // with each "#" standing for a "." (A#1#LST#txt).
  std::string mapeado = nombre;
  std::replace(mapeado.begin(), mapeado.end(), '#', '.');
  std::vector<std::string> candidatos = {nombre};
  if (mapeado != nombre) candidatos.push_back(mapeado);
  for (const std::string& fichero : candidatos) {
    if (fichero.empty() || fichero == "." || fichero == ".." ||
        fichero.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
      throw uf::ErrorSistema("Nombre de tabla no v\xE1lido: " + uf::DesdeUtf8(nombre, uf::CodePage::kCp1252) +
                             ". Una tabla es un fichero de la carpeta de datos, sin carpetas ni \"..\".");
  }
  auto es_fichero = [&](const std::string& f) {
    struct stat st;
    return ::stat((parametros_.carpeta + f).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  };
  std::string hallado;
  for (const std::string& fichero : candidatos) {
    if (es_fichero(fichero)) {
      hallado = fichero;
      break;
    }
  }
  // As on the system the files come from, a name may differ from the file's in letter case.
  for (size_t c = 0; c < candidatos.size() && hallado.empty(); ++c) {
    if (DIR* d = ::opendir(parametros_.carpeta.c_str())) {
      while (const dirent* e = ::readdir(d)) {
        if (uf::IgualSinCasoAscii(e->d_name, candidatos[c]) && es_fichero(e->d_name)) {
          hallado = e->d_name;
          break;
        }
      }
      ::closedir(d);
    }
  }
  if (hallado.empty())
    throw uf::ErrorSistema(
        "No existe la tabla " + uf::DesdeUtf8(nombre, uf::CodePage::kCp1252) + ": no hay ning\xFAn fichero " +
        uf::DesdeUtf8(candidatos.back(), uf::CodePage::kCp1252) + " en la carpeta " + parametros_.carpeta);
  return hallado;
}

std::string Conexion::RutaReal(const std::string& fichero) const {
  // A symbolic link may name a file of the folder, but not lead out of it.
  auto real = [](const std::string& ruta) {
    std::unique_ptr<char, decltype(&std::free)> r(::realpath(ruta.c_str(), nullptr), &std::free);
    return r ? std::string(r.get()) : std::string();
  };
  const std::string carpeta = real(parametros_.carpeta), ruta = real(parametros_.carpeta + fichero);
  if (carpeta.empty() || ruta.empty() || ruta.compare(0, carpeta.size(), carpeta) != 0 ||
      ruta.size() <= carpeta.size() || (carpeta != "/" && ruta[carpeta.size()] != '/'))
    throw uf::ErrorSistema("La tabla " + uf::DesdeUtf8(fichero, uf::CodePage::kCp1252) +
                           " es un enlace a un fichero de fuera de la carpeta de datos " +
                           parametros_.carpeta + ": solo se leen los ficheros de esa carpeta.");
  return ruta;
}

void Conexion::CreaTabla(const std::string& nombre) {
  const std::string fichero = FicheroDeTabla(nombre);
  pendiente_ = std::make_unique<TablaPendiente>();
  pendiente_->definicion = LeeDefinicion(parametros_.carpeta, fichero);
  pendiente_->definicion.ruta = RutaReal(fichero);
  pendiente_->cabecera = parametros_.cabecera;
  const std::string sql = "CREATE VIRTUAL TABLE temp." + Entrecomilla(nombre) + " USING texto";
  interno_ = true;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  interno_ = false;
  pendiente_.reset();
  Comprueba(rc);
}

Sentencia Conexion::Prepara(std::string_view sql_usuario) {
  const std::string sql = TraduceSentencia(NombresDeFunciones(ReescribeTop(sql_usuario)));
  std::set<std::string> creadas;
  for (;;) {
    negativa_.clear();
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()) + 1, &st, &resto);
    Sentencia sentencia(st);
    if (rc == SQLITE_OK) {
      if (!sentencia)
        throw uf::ErrorSistema(
            "La instrucci\xF3n SQL est\xE1 vac\xED"
            "a.");
      // Only blanks, semicolons or comments may follow: the tail must prepare to nothing.
      while (resto && *resto) {
        sqlite3_stmt* otra = nullptr;
        const char* despues = nullptr;
        // Under the authorizer: compiling a PRAGMA already changes the setting it names.
        const int rc2 = sqlite3_prepare_v2(db_, resto, -1, &otra, &despues);
        Sentencia segunda(otra);
        if (rc2 != SQLITE_OK || segunda)
          throw uf::ErrorSistema("Escriba una sola instrucci\xF3n SQL cada vez.");
        if (despues == resto) break;
        resto = despues;
      }
      if (!sqlite3_stmt_readonly(sentencia.get())) throw uf::ErrorSistema(kEscritura);
      return sentencia;
    }
    if (!negativa_.empty()) throw uf::ErrorSistema(negativa_);
    const std::string mensaje = sqlite3_errmsg(db_);
    const std::string_view prefijo = "no such table: ";
    if (mensaje.rfind(prefijo, 0) == 0) {
      const std::string nombre = mensaje.substr(prefijo.size());
      if (creadas.insert(nombre).second) {
        CreaTabla(nombre);
        continue;
      }
    }
    // The engine refuses changes to a table it cannot write before asking the authorizer.
    const std::string_view sufijo = " may not be modified";
    if (mensaje.size() > sufijo.size() &&
        mensaje.compare(mensaje.size() - sufijo.size(), sufijo.size(), sufijo) == 0)
      throw uf::ErrorSistema(kEscritura);
    throw uf::ErrorSistema(uf::DesdeUtf8(mensaje, uf::CodePage::kCp1252));
  }
}

}  // namespace conv
