#pragma once
// Writing rows (a statement's, or a table's read directly): as a SYLK spreadsheet (".xls", what the export
// button saves) and as CSV (what the command line prints). Both read the statement from its first row to its
// last, streaming, so a result of any size needs little memory.

#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "converter/consulta/consulta.h"
#include "converter/consulta/lectura_directa.h"

namespace conv {

// Numbers as both formats write them: "." as the decimal separator whatever the locale, the
// shortest text that reads back to the same double, in plain notation from 1e-7 up to 1e21
// (1000000, 0.0000001) and in exponent notation beyond (1e+21, 1e-08); integers as they are.
std::string TextoNumero(const Valor& v);
void AnadeNumero(std::string& out, const Valor& v);

// SYLK, records ending in CRLF:
//   ID;PCALCOOO32                  first record
//   C;Y<row>;X<col>;K"<text>"      text cell: Windows-1252 ("?" for characters it lacks),
//                                  ";" written ";;", line breaks and control characters as blanks
//   C;Y<row>;X<col>;K<number>      number cell
//   E                              last record
// Row 1 holds the field names; row r + 1 holds row r of the result; a NULL writes no cell.
// Written to a temporary name and renamed; throws uf::ErrorSistema("Cannot create file <ruta>").
void EscribeSylk(Filas& consulta, const std::string& ruta);

// CSV (RFC 4180): a header row of field names, then one record per row, fields separated by ",",
// records ending in CRLF; UTF-8; a field holding ",", '"', CR or LF is quoted with '"' doubled;
// NULL is an empty field. A record that would be an empty line (one field, empty or NULL) is
// written '""', since CSV readers skip empty lines. A first field starting with "ID" is quoted, since a
// spreadsheet would take a file that starts with "ID" for SYLK.
void EscribeCsv(Filas& consulta, std::ostream& salida);

// How EscribeCsvDirecto shares out its work: batches of lines of about "bytesLote" bytes, formatted
// on "hilos" threads (0: one per core) and written in order, one block per batch. Tests make both
// small to cross many batch borders.
struct RepartoCsv {
  unsigned hilos = 0;
  size_t bytesLote = 512 << 10;
  // For tests: the most bytes of a line looked at together (64, 32 or 16) where the processor can;
  // less than the processor's widest keeps to a narrower way.
  unsigned ancho = 64;
};

// What EscribeCsv writes for "tabla", byte for byte, straight from the bytes of its lines (the
// command line's default output, where speed counts). Reads the table from its first row. The
// threads are started through LanzadorDeHilos; where the system gives none, every batch is
// formatted on the calling thread. Both CSV writers stop early once "salida" has failed; the
// caller checks it.
// Returns what CuentaNoNumericos (tabla_texto.h) gives for the rows written, counted on the way.
std::vector<size_t> EscribeCsvDirecto(LecturaDirecta& tabla, std::ostream& salida, RepartoCsv reparto = {});

// For tests only: how EscribeCsvDirecto starts its threads (std::async by default, which
// throws std::system_error when no thread can be started).
using LanzaHilo = std::future<void> (*)(std::function<void()> tarea);
LanzaHilo& LanzadorDeHilos();

}  // namespace conv
