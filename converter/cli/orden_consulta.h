#pragma once
// The step after cleaning in the command-line tool: the schema, the query and its output. Run
// hands it the options it does not know itself and, after the cleaned file is written, the
// result of the load.

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "converter/core/listado_limpio.h"

namespace conv::cli {

// Wrong usage: Run prints the text and exits with 2.
class ErrorUso : public std::runtime_error {
 public:
  explicit ErrorUso(const std::string& texto) : std::runtime_error(texto) {}
};

// The options of the query step, by name ("--sql") with their values.
struct OpcionesConsulta {
  std::map<std::string, std::string> valores;
};

// When args[i] is an option of the query step, stores it (and its value) in "o", leaves i on the
// last argument it took and returns true; false for any other argument. Throws ErrorUso when the
// option lacks its value.
bool LeeOpcionConsulta(const std::vector<std::string>& args, size_t& i, OpcionesConsulta& o);

// The lines of --help that describe those options (Spanish, UTF-8, each ending in "\n").
std::string AyudaConsulta();

// Runs the query step on a loaded listing whose cleaned file is already written. Returns the exit
// code; errors of the system are thrown (uf::ErrorSistema) and wrong usage as ErrorUso.
int Consulta(const ListadoLimpio& r, const OpcionesConsulta& o, std::ostream& out, std::ostream& err);

}  // namespace conv::cli
