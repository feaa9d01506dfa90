#pragma once
// Loading a listing: reading it, dropping the page furniture, finding the columns and which of
// them hold numbers, and writing the cleaned file.
//
// A listing is a printed report saved as text (CP850): every page repeats a header with a
// "Pag.-" line, the column titles stand between ruling lines, the data lines are aligned in
// fixed columns.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/listado_limpio.h"

namespace conv {

// The cleaned file of a listing: its full name with ".txt" appended (VENTAS.LST -> VENTAS.LST.txt).
std::string NombreLimpio(const std::string& listado);

// A ruling line: positions 3 to 5 hold "---" or three 0xC4 bytes. Shorter than 5 never is.
bool EsLineaRegla(std::string_view linea);

// The raw lines of a listing's content. The first 8 bytes are skipped unless the content is
// shorter than 20 bytes. Lines end at CR LF, a lone CR or a lone LF; a last line without an end
// still counts and a final line break adds no empty line. A NUL byte ends the text.
std::vector<std::string_view> LineasListado(std::string_view contenido);

// Cleans "contenido" (the bytes of the listing at "listado") and finds its columns. Pure: touches
// no file. The result owns the bytes.
ListadoLimpio LimpiaContenido(std::string contenido, std::string listado);

// Reads the listing at "listado" and cleans it. Throws uf::ErrorSistema("Cannot open file
// <listado>") when it cannot be opened or read. Writes nothing.
ListadoLimpio LimpiaListado(const std::string& listado);

// The load of the command line, in flat memory: reads the listing at "listado" in blocks of
// "bloque" bytes, judges its lines as LimpiaListado does and writes the cleaned lines to the
// cleaned file as they pass, then finds the columns. The result is LimpiaListado's without the
// lines ("lineas" empty, no "datos"): the cleaned file holds them, byte for byte as EscribeLimpio
// writes them. "antesDeConfirmar", when given, sees the result before the file is put in place; if
// it throws, no file is left. Throws uf::ErrorSistema("Cannot open file <listado>") or
// ("Cannot create file <fichero>"). "cadaLinea", when given, sees every cleaned data line as it
// passes (the empty first line left out), in order, before "antesDeConfirmar" runs.
ListadoLimpio LimpiaAFichero(const std::string& listado,
                             const std::function<void(ListadoLimpio&)>& antesDeConfirmar = {},
                             size_t bloque = 256 << 10,
                             const std::function<void(std::string_view)>& cadaLinea = {});

// Writes the cleaned lines to r.fichero, each followed by CR LF, through a temporary name.
// Throws uf::ErrorSistema("Cannot create file <fichero>").
void EscribeLimpio(const ListadoLimpio& r);

}  // namespace conv
