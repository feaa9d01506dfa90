#pragma once
// Statements as the converter writes them, and as the engine must see them.
//
// A table name is a file of the connection's folder with "#" standing for each "." of its name
// (VENTAS.LST.txt is the table VENTAS#LST#txt); a name may also be written in brackets
// ([VENTAS.LST.txt], [Importe total]).

#include <string>
#include <string_view>
#include <vector>

namespace conv {

// The load's statement for a data file name (without folder): "SELECT * FROM [<name>]", which
// reads any name the file can have but one holding "]" (refused earlier, esquema.h).
std::string SentenciaCarga(const std::string& fichero);

// The table name of a data file name (without folder): every "." becomes "#".
std::string NombreTabla(const std::string& fichero);

// The statement as SQLite must see it: bracketed names and bare names holding "#" become quoted
// identifiers ("[a]" -> "\"a\"", VENTAS#LST#txt -> "VENTAS#LST#txt"); string literals, quoted
// identifiers and comments are left alone.
std::string TraduceSentencia(std::string_view sql);

// Every name a translated statement may use as a table, in order and without repeats: its bare
// words, its quoted identifiers ("..", `..`) and its string literals ('..', which SQLite takes for
// a name where only a name fits), unquoted; nothing inside comments. A superset: most are columns,
// functions or keywords.
std::vector<std::string> NombresDeSentencia(std::string_view sql);

}  // namespace conv
