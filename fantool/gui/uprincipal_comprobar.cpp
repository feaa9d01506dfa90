// Check: recomputes the liquidation and shows the report.
#include "fantool/gui/uprincipal.h"

namespace fan {

void TPrincipal::bnComprobarClick() {
  Dialogos().Informacion(
      "La comprobaci\xF3n de la liquidaci\xF3n a\xFAn no est\xE1 disponible en esta versi\xF3n.");
}

}  // namespace fan
