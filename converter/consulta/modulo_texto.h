#pragma once
// The SQLite virtual-table module "texto": a fixed-width text file as a read-only table that
// describes itself, read in place in blocks (each row cut and decoded only when a column is
// asked for; memory stays at one block whatever the size of the file).
//
//   CREATE VIRTUAL TABLE temp.<name> USING texto(fichero='<folder>/<file>', real='<path>', cabecera=1)
//
//   Argument  Meaning
//   fichero   the file as its folder names it: its section of that folder's "Schema.ini"
//             (tabla_texto.h) describes the columns
//   real      the path opened, with O_NOFOLLOW (the caller has resolved and confined it);
//             "fichero" when missing
//   cabecera  1 (default): the file's first line is a header and is skipped; 0: every line is a row
//
// Rows are the file's lines, cut by the project's one set of rules (lector_lineas_bloques.h: CR LF,
// a lone CR or a lone LF ends a line; a NUL ends the text). A file that shrinks while it is read
// simply ends sooner.
//
// Values in single quotes, a quote inside written twice. Unknown arguments and a table with no
// "fichero" are refused. The module is not eponymous: a table exists only once created so.
// Errors of creation (a missing or unusable section, too many columns) come back as the engine's
// message, in the text's own single-byte code page, unchanged.

#include <sqlite3.h>

#include <string>

namespace conv {

// Why the file at "ruta" cannot be a table: "columnas" is more than the engine's "maximo".
std::string MensajeDemasiadasColumnas(const std::string& ruta, size_t columnas, int maximo);

// Registers "texto" on "db".
int RegistraModuloTexto(sqlite3* db);

// The statement that creates the table "tabla" (a quoted identifier is made of it) over
// "fichero", opened at "real".
std::string SentenciaTablaTexto(const std::string& tabla, const std::string& fichero, const std::string& real,
                                bool cabecera);

}  // namespace conv
