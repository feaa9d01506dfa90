// The query step is not built yet: loading stops after the cleaned file.
#include "converter/cli/consulta.h"

namespace conv::cli {

bool LeeOpcionConsulta(const std::vector<std::string>&, size_t&, OpcionesConsulta&) { return false; }

std::string AyudaConsulta() { return {}; }

int Consulta(const ListadoLimpio&, const OpcionesConsulta&, std::ostream&, std::ostream&) { return 0; }

}  // namespace conv::cli
