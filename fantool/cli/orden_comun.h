#pragma once
// What every command of vistrel-cli shares: printing box texts, reading the FAN file named on the
// command line and turning errors into exit codes.
//
// Exit codes (shared/core/cli.h): 0 the command ran and reported (whatever it found); 1 an error
// that ended the operation (a field that is not a whole number, a file that cannot be created,
// standard output that cannot be written), its text on stderr; 2 wrong usage or an input file that
// is missing or cannot be read.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "fantool/core/fichero_fan.h"
#include "fantool/core/lineas.h"
#include "shared/core/cli.h"

namespace fan::cli {

using uf::kSalidaBien;
using uf::kSalidaError;
using uf::kSalidaUso;

// A Windows-1252 text as UTF-8 with every "\r\n" as "\n".
std::string ParaConsola(std::string_view cp1252);

// What a box would show: the text as ParaConsola gives it, then one "\n".
void ImprimeCaja(std::ostream& out, std::string_view cp1252);

// The FAN file for a command, opened to be read as the command goes. A missing or unopenable file
// throws uf::ErrorUso (exit kSalidaUso); a read that fails later is an error of the command
// (kSalidaError).
std::unique_ptr<FicheroFAN> AbreFAN(const std::string& ruta);

// Runs "orden"; a uf::ErrorSistema it throws is printed on "err" (UTF-8) and gives kSalidaError,
// as does running out of memory ("Out of memory"); a uf::ErrorUso is printed as
// "vistrel-cli: <texto>" and gives kSalidaUso.
int Ejecuta(std::ostream& err, const std::function<int()>& orden);

}  // namespace fan::cli
