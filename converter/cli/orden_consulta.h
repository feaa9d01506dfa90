#pragma once
// The step after cleaning in the command-line tool: the schema, the query and its output. Run
// hands it the options it does not know itself and, after the cleaned file is written, the
// result of the load.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "converter/core/listado_limpio.h"
#include "shared/core/cli.h"

namespace conv::cli {

// The options of the query step, by name ("--sql") with their values.
struct OpcionesConsulta {
  std::map<std::string, std::string> valores;
};

// When args[i] is an option of the query step, stores it (and its value) in "o", leaves i on the
// last argument it took and returns true; false for any other argument. Throws uf::ErrorUso when the
// option lacks its value.
bool LeeOpcionConsulta(const std::vector<std::string>& args, size_t& i, OpcionesConsulta& o);

// The lines of --help that describe those options (Spanish, UTF-8, each ending in "\n").
std::string AyudaConsulta();

// Runs the query step on a loaded listing whose cleaned file is already written. Returns the exit
// code; errors of the system are thrown (uf::ErrorSistema) and wrong usage as uf::ErrorUso.
int Consulta(const ListadoLimpio& r, const OpcionesConsulta& o, std::ostream& out, std::ostream& err);

}  // namespace conv::cli
