#pragma once
// What every command of vistrel-cli shares: printing box texts, reading the FAN file named on the
// command line and turning errors into exit codes.
//
// Exit codes: 0 the command ran and reported (whatever it found); 1 an error that ended the
// operation (a field that is not a whole number, a file that cannot be created, standard output
// that cannot be written), its text on stderr; 2 wrong usage or an input file that is missing or cannot be
// read.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "fantool/core/fichero_fan.h"
#include "fantool/core/lineas.h"

namespace fan::cli {

inline constexpr int kSalidaBien = 0;
inline constexpr int kSalidaError = 1;
inline constexpr int kSalidaUso = 2;

// A Windows-1252 text as UTF-8 with every "\r\n" as "\n".
std::string ParaConsola(std::string_view cp1252);

// What a box would show: the text as ParaConsola gives it, then one "\n".
void ImprimeCaja(std::ostream& out, std::string_view cp1252);

// The FAN file for a command, opened to be read as the command goes. A missing or unopenable file
// prints a message on "err" and gives null (exit kSalidaUso); a read that fails later is an error
// of the command (kSalidaError).
std::unique_ptr<FicheroFAN> AbreFAN(const std::string& ruta, std::ostream& err);

// Runs "orden"; a uf::ErrorSistema it throws is printed on "err" (UTF-8) and gives kSalidaError,
// as does running out of memory ("Out of memory").
int Ejecuta(std::ostream& err, const std::function<int()>& orden);

// "vistrel-cli: <texto>" on "err" (texto in UTF-8), giving kSalidaUso.
int ErrorUso(std::ostream& err, std::string_view texto);

}  // namespace fan::cli
