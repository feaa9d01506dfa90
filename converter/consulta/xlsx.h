#pragma once
// Writing rows as an Excel 2007 workbook (".xlsx"), through libxlsxwriter in its constant-memory
// mode: each row goes to disk as soon as the next one starts, so a result of any size needs
// little memory.
//
//   Row 1 of every sheet     the field names (text)
//   Following rows           one row of the result each, in order
//   Integer or real value    a number cell (full double precision)
//   Text value               a text cell, UTF-8 as the engine gives it
//   NULL                     no cell
//   Infinite or NaN real     a text cell ("inf", "-inf", "nan"), as the SYLK writer does
//
// A sheet holds at most kFilasHojaXlsx rows, the field names included; the rows beyond go on to
// further sheets ("Hoja1", "Hoja2", ...), each with its own row of field names.

#include <cstddef>
#include <string>

#include "converter/consulta/consulta.h"

namespace conv {

// The rows of one worksheet in the format (1,048,576), field names included.
constexpr size_t kFilasHojaXlsx = 1048576;

// Writes "consulta" from its first row to "ruta" under a temporary name in the same folder,
// renamed into place at the end. Returns the number of sheets written (1 unless the rows need
// more). "filasHoja" (at least 2) is for tests. Throws uf::ErrorSistema("Cannot create file
// <ruta>") when the file cannot be written, or with the cell's place when a text exceeds the
// format's 32,767 characters; nothing appears at "ruta" then.
size_t EscribeXlsx(Filas& consulta, const std::string& ruta, size_t filasHoja = kFilasHojaXlsx);

// The one way the window and the command line export a result: "Libro de Excel (*.xls)" (SYLK,
// salida.h), "Libro de Excel 2007 (*.xlsx)" and "CSV (*.csv)". The formats are chosen by name.
enum class FormatoExportacion { kSylk, kXlsx, kCsv };

// The format a file name asks for by its extension (".xls", ".xlsx", ".csv", any case), or
// "otro" when it has none of them.
FormatoExportacion FormatoDeNombre(const std::string& ruta, FormatoExportacion otro);

// What an export wrote: the sheets of an XLSX workbook (1 for the other formats).
struct ResultadoExportacion {
  size_t hojas = 1;
};

// Writes "consulta" to "ruta" in "formato" (CSV as tabulor-cli prints it, written atomically).
ResultadoExportacion Exporta(Filas& consulta, const std::string& ruta, FormatoExportacion formato);

}  // namespace conv
