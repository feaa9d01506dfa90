#include "converter/consulta/driver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "converter/consulta/funciones.h"
#include "converter/consulta/modulo_texto.h"
#include "converter/consulta/tabla_texto.h"
#include "shared/core/codigos.h"
#include "shared/core/error.h"

namespace conv {

namespace {

std::string Entrecomilla(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// As the engine compares table names: ASCII letters only.
std::string MinusculasAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

const char kEscritura[] = "Solo se admiten consultas (SELECT): Tabulor no modifica los datos ni crea tablas.";
const char kAdjuntar[] = "No se pueden adjuntar otras bases de datos (ATTACH / DETACH).";
const char kAjustes[] = "No se puede cambiar la configuraci\xF3n del motor SQL (PRAGMA).";
const char kExtension[] = "No se pueden cargar extensiones del motor SQL.";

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

// The files a table name may stand for: the name as it is, then with each "#" taken for a ".";
// empty when one of them cannot be a plain file name of the folder.
std::vector<std::string> Candidatos(const std::string& nombre) {
  std::string mapeado = nombre;
  std::replace(mapeado.begin(), mapeado.end(), '#', '.');
  std::vector<std::string> candidatos = {nombre};
  if (mapeado != nombre) candidatos.push_back(mapeado);
  for (const std::string& fichero : candidatos) {
    if (fichero.empty() || fichero == "." || fichero == ".." ||
        fichero.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
      return {};
  }
  return candidatos;
}

}  // namespace

// A statement names many words that are no file: the folder is listed once for all of them, and
// only when a name is not found as it is written.
class Conexion::Ficheros {
 public:
  explicit Ficheros(const std::string& carpeta) : carpeta_(carpeta) {}

  // The file of the folder that "nombre" stands for, if any.
  std::optional<std::string> Busca(const std::string& nombre) {
    const std::vector<std::string> candidatos = Candidatos(nombre);
    for (const std::string& fichero : candidatos)
      if (EsFichero(fichero)) return fichero;
    // As on the system the files come from, a name may differ from the file's in letter case.
    for (const std::string& fichero : candidatos) {
      if (!listados_) Lista();
      const auto it = porMinusculas_.find(MinusculasAscii(fichero));
      if (it == porMinusculas_.end()) continue;
      for (const std::string& f : it->second)
        if (uf::IgualSinCasoAscii(f, fichero) && EsFichero(f)) return f;
    }
    return std::nullopt;
  }

 private:
  bool EsFichero(const std::string& f) const {
    struct stat st;
    return ::stat((carpeta_ + f).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  void Lista() {
    listados_ = true;
    if (DIR* d = ::opendir(carpeta_.c_str())) {
      while (const dirent* e = ::readdir(d)) porMinusculas_[MinusculasAscii(e->d_name)].push_back(e->d_name);
      ::closedir(d);
    }
  }

  const std::string& carpeta_;
  bool listados_ = false;
  std::unordered_map<std::string, std::vector<std::string>> porMinusculas_;  // in the folder's order
};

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
    Comprueba(RegistraModuloTexto(db_));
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

std::optional<std::string> Conexion::CreaTabla(const std::string& nombre, Ficheros& ficheros) {
  // The engine keeps names starting with "sqlite_" for itself: it would refuse the CREATE.
  if (nombre.size() >= 7 && uf::IgualSinCasoAscii(std::string_view(nombre).substr(0, 7), "sqlite_"))
    return std::nullopt;
  const std::optional<std::string> fichero = ficheros.Busca(nombre);
  if (!fichero) return std::nullopt;
  std::string real;
  try {
    real = RutaReal(*fichero);
    // The module reads the section itself; reading it first here keeps a file that cannot be a
    // table from ever reaching the engine as a failed CREATE, after which the engine's schema is
    // left in a state where plain SELECTs no longer compile as read-only.
    const DefinicionTabla definicion = LeeDefinicion(parametros_.carpeta, *fichero);
    const int maximo = sqlite3_limit(db_, SQLITE_LIMIT_COLUMN, -1);
    if (definicion.columnas.size() > static_cast<size_t>(maximo))
      return MensajeDemasiadasColumnas(real, definicion.columnas.size(), maximo);
  } catch (const uf::ErrorSistema& e) {
    return std::string(e.what());
  }
  const std::string sql =
      SentenciaTablaTexto(nombre, parametros_.carpeta + *fichero, real, parametros_.cabecera);
  interno_ = true;
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  interno_ = false;
  const std::unique_ptr<char, decltype(&sqlite3_free)> libera(error, &sqlite3_free);
  if (rc == SQLITE_OK) {
    tablas_.insert(MinusculasAscii(nombre));
    return std::nullopt;
  }
  if ((rc & 0xFF) == SQLITE_NOMEM || (rc & 0xFF) == SQLITE_TOOBIG) Comprueba(rc);
  // The module's message, in the code page the caller shows, as it wrote it.
  return std::string(error ? error : sqlite3_errmsg(db_));
}

void Conexion::NoEsTabla(const std::string& nombre) const {
  const std::vector<std::string> candidatos = Candidatos(nombre);
  if (candidatos.empty())
    throw uf::ErrorSistema("Nombre de tabla no v\xE1lido: " + uf::DesdeUtf8(nombre, uf::CodePage::kCp1252) +
                           ". Una tabla es un fichero de la carpeta de datos, sin carpetas ni \"..\".");
  throw uf::ErrorSistema(
      "No existe la tabla " + uf::DesdeUtf8(nombre, uf::CodePage::kCp1252) + ": no hay ning\xFAn fichero " +
      uf::DesdeUtf8(candidatos.back(), uf::CodePage::kCp1252) + " en la carpeta " + parametros_.carpeta);
}

Sentencia Conexion::Prepara(std::string_view sql_usuario) {
  const std::string sql = TraduceSentencia(NombresDeFunciones(ReescribeTop(sql_usuario)));
  // Every table the statement uses is set up before it is compiled, from the names it holds: a
  // word that names a file of the folder becomes the table of that file. Why a file could not be
  // a table only matters if the statement uses it as one.
  Ficheros ficheros(parametros_.carpeta);
  std::unordered_map<std::string, std::string> fallidas;
  for (const std::string& nombre : NombresDeSentencia(sql)) {
    if (tablas_.count(MinusculasAscii(nombre))) continue;
    if (auto por_que = CreaTabla(nombre, ficheros))
      fallidas.emplace(MinusculasAscii(nombre), std::move(*por_que));
  }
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
  if ((rc & 0xFF) == SQLITE_NOMEM || (rc & 0xFF) == SQLITE_TOOBIG) Comprueba(rc);
  const std::string mensaje = sqlite3_errmsg(db_);
  // A name the statement uses as a table that is none: said in the user's terms.
  const std::string_view prefijo = "no such table: ";
  if (mensaje.rfind(prefijo, 0) == 0) {
    const std::string nombre = mensaje.substr(prefijo.size());
    if (const auto f = fallidas.find(MinusculasAscii(nombre)); f != fallidas.end())
      throw uf::ErrorSistema(f->second);
    if (!ficheros.Busca(nombre)) NoEsTabla(nombre);
  }
  // The engine refuses changes to a table it cannot write before asking the authorizer.
  const std::string_view sufijo = " may not be modified";
  if (mensaje.size() > sufijo.size() &&
      mensaje.compare(mensaje.size() - sufijo.size(), sufijo.size(), sufijo) == 0)
    throw uf::ErrorSistema(kEscritura);
  throw uf::ErrorSistema(uf::DesdeUtf8(mensaje, uf::CodePage::kCp1252));
}

}  // namespace conv
