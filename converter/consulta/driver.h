#pragma once
// The text driver: SQL over the fixed-width text files of one folder, each described by its
// section of "Schema.ini" (tabla_texto.h), on an SQLite engine of its own. The SQL dialect is
// SQLite's.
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
#include <string>
#include <string_view>

#include "converter/consulta/modulo_texto.h"

namespace conv {

// The connection string the converter builds for the cleaned file's folder "carpeta" (with its
// trailing "/"). A folder holding ";" or '"', or with blanks at an end, goes in double quotes with
// each quote inside written twice; LeeCadenaConexion gives it back unchanged.
std::string CadenaConexion(const std::string& carpeta);

// The load's statement for a data file name (without folder): "SELECT * FROM [<name>]", which
// reads any name the file can have but one holding "]" (refused earlier, esquema.h).
std::string SentenciaCarga(const std::string& fichero);

// The longest text or blob a statement may build, in bytes: far beyond any field of a listing.
constexpr int kLargoMaximo = 100'000'000;

// The table name of a data file name (without folder): every "." becomes "#".
std::string NombreTabla(const std::string& fichero);

struct ParametrosConexion {
  std::string carpeta;   // "Data Source", with a trailing "/"
  bool cabecera = true;  // HDR=Yes: the first line of every file is skipped
};

// Reads "Data Source" and the HDR and FMT items of "Extended Properties" (values in double quotes
// may hold ";", and '""' for a quote); throws uf::ErrorSistema when the folder is not given or the
// format is not fixed-width. Other items are ignored.
ParametrosConexion LeeCadenaConexion(std::string_view cadena);

// The statement as SQLite must see it: bracketed names and bare names holding "#" become quoted
// identifiers ("[a]" -> "\"a\"", VENTAS#LST#txt -> "VENTAS#LST#txt"); string literals, quoted
// identifiers and comments are left alone.
std::string TraduceSentencia(std::string_view sql);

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
  static int Autoriza(void* yo, int accion, const char* a, const char* b, const char* c, const char* d);
  void CreaTabla(const std::string& nombre);
  std::string FicheroDeTabla(const std::string& nombre) const;
  std::string RutaReal(const std::string& fichero) const;

  ParametrosConexion parametros_;
  sqlite3* db_ = nullptr;
  bool interno_ = false;                       // our own set-up statements pass the authorizer
  std::string negativa_;                       // why the authorizer refused the last statement
  std::unique_ptr<TablaPendiente> pendiente_;  // the table being set up, for the module
  std::atomic<bool> interrumpida_{false};      // read by the engine's progress handler
};

}  // namespace conv
