// Split arrears: the button and the command-line run.
#include "fantool/gui/uprincipal.h"

namespace fan {

void TPrincipal::bnAtrasosClick() {
  Dialogos().Informacion(
      "La divisi\xF3n de atrasos partidos a\xFAn no est\xE1 disponible en esta versi\xF3n.");
}

void TPrincipal::AtrasosLineaComandos() {}

}  // namespace fan
