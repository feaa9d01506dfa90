#pragma once
// The text driver: SQL over the fixed-width text files of one folder, each described by its
// section of "Schema.ini" (tabla_texto.h), on an SQLite engine of its own. The SQL dialect is
// SQLite's. The connection string is read in cadena_conexion.h, statements are translated in
// traduccion.h, and the tables are the module of modulo_texto.h.
//
// A table name is a file of the connection's folder with "#" standing for each "." of its name
// (VENTAS.LST.txt is the table VENTAS#LST#txt); a name may also be written in brackets
// ([VENTAS.LST.txt], [Importe total]); a name is looked for as it is written first, then with each
// "#" taken for a ".", so [A#1.LST.txt] is the file A#1.LST.txt. Only plain file names of that folder are
// tables: no folders, no "..". A table is set up the first time a statement names it and read straight from
// its file, row by row, never copied.
//
// Read-only: a statement that would change data, attach a database, change a setting or load an
// extension is refused with a Spanish message. One statement at a time.

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "converter/consulta/cadena_conexion.h"
#include "converter/consulta/traduccion.h"

namespace conv {

// The longest text or blob a statement may build, in bytes: far beyond any field of a listing.
constexpr int kLargoMaximo = 100'000'000;

struct CierraSentencia {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Sentencia = std::unique_ptr<sqlite3_stmt, CierraSentencia>;

class Conexion {
 public:
  // Opens an engine of its own (in memory) over the folder of "cadena". Throws uf::ErrorSistema,
  // also when the folder does not exist.
  explicit Conexion(std::string_view cadena);
  // The same over a folder given as it is, with no connection string to go through.
  explicit Conexion(ParametrosConexion parametros);
  //
  // What a statement may take is bounded: the engine's memory, sorts and temporary tables
  // included, to a quarter of the machine's, and each value it builds to kLargoMaximo (a statement
  // that needs more ends with a Spanish message), and no table file is read through a symbolic link that
  // leads out of the folder.
  ~Conexion();
  Conexion(const Conexion&) = delete;
  Conexion& operator=(const Conexion&) = delete;

  const ParametrosConexion& Parametros() const { return parametros_; }

  // Prepares one read-only statement (TraduceSentencia first), setting up the tables it names.
  // Throws uf::ErrorSistema with the engine's message, or a Spanish one for a refused statement,
  // a bad table name, a missing file or a file without its "Schema.ini" section.
  Sentencia Prepara(std::string_view sql);

  // Throws uf::ErrorSistema with the engine's last message when "rc" is an error code.
  void Comprueba(int rc) const;

  // Stops the statement running on this connection (from any thread): its next step fails with
  // the engine's "interrupted", and so does every statement until Reanuda.
  void Interrumpe() { interrumpida_ = true; }
  void Reanuda() { interrumpida_ = false; }
  bool Interrumpida() const { return interrumpida_; }

 private:
  class Ficheros;  // the folder's file names, listed once per statement

  static int Autoriza(void* yo, int accion, const char* a, const char* b, const char* c, const char* d);
  // Sets up the table "nombre" when it names a file of the folder; the reason when that file
  // cannot be a table (no section, a link out of the folder...), nothing when it names no file.
  std::optional<std::string> CreaTabla(const std::string& nombre, Ficheros& ficheros);
  // Throws why "nombre" is no table: a name that cannot be a file's, or no such file.
  [[noreturn]] void NoEsTabla(const std::string& nombre) const;
  std::string RutaReal(const std::string& fichero) const;

  ParametrosConexion parametros_;
  sqlite3* db_ = nullptr;
  bool interno_ = false;                    // our own set-up statements pass the authorizer
  std::string negativa_;                    // why the authorizer refused the last statement
  std::unordered_set<std::string> tablas_;  // tables set up, in ASCII lower case as the engine matches
  std::atomic<bool> interrumpida_{false};   // read by the engine's progress handler
};

}  // namespace conv
