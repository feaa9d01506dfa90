// vistrel-cli atrasos: Split arrears.
#include "fantool/cli/salida.h"
#include "fantool/cli/vistrel_cli.h"

namespace fan::cli {

int OrdenAtrasos(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
  return ErrorUso(err, "la orden atrasos a\xC3\xBAn no est\xC3\xA1 disponible en esta versi\xC3\xB3n");
}

}  // namespace fan::cli
