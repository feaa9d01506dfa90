// The query step of the window: schema, query, grid, the SQL page and the export. Not built yet:
// a load stops once the cleaned file is written and shown.
#include <string>

#include "converter/gui/uprincipal.h"

namespace conv {

struct TPrincipal::EstadoConsulta {};

void TPrincipal::BorraConsulta::operator()(EstadoConsulta* e) const { delete e; }

void TPrincipal::PreparaConsulta() {}

void TPrincipal::AbreConsulta(const ListadoLimpio&) {}

void TPrincipal::bnSQLClick() {
  dialogos_.Informacion(
      "La consulta SQL todav\xED"
      "a no est\xE1 disponible.");
}

void TPrincipal::bnExportarClick() {
  dialogos_.Informacion(
      "La exportaci\xF3n todav\xED"
      "a no est\xE1 disponible.");
}

}  // namespace conv
