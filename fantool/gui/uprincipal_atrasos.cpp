// Split arrears: the button and the command-line run.
#include "fantool/atrasos/atrasos.h"
#include "fantool/gui/uprincipal.h"
#include "shared/qt/texto_qt.h"

namespace fan {

namespace {

// Runs the split on the loaded lines and shows its refusals; the caller decides what follows.
ResultadoAtrasos Atrasos(TPrincipal& ventana) {
  const DepuracionCuota depuracion{&ventana.Dialogos(), uf::SeparadoresSistema()};
  ResultadoAtrasos r =
      AtrasosPartidos(ventana.Lineas(), ventana.FicheroEntrada(), ventana.Debug() ? &depuracion : nullptr);
  switch (r.estado) {
    case EstadoAtrasos::kTipoIncorrecto:
    case EstadoAtrasos::kAnioIncorrecto:
    case EstadoAtrasos::kSobrescribe:
      ventana.Dialogos().Aviso(r.texto);
      break;
    case EstadoAtrasos::kUnSemestre:
    case EstadoAtrasos::kDividido:
      break;
  }
  return r;
}

}  // namespace

void TPrincipal::bnAtrasosClick() {
  const ResultadoAtrasos r = Atrasos(*this);
  if (r.estado == EstadoAtrasos::kDividido) Dialogos().Informacion(InformeAtrasos(r));
}

// The calling application waits for the window to close: after a split nothing is shown, and
// settings that cannot be written are reported without a question. An error that ends the split
// leaves the window open with the error shown.
void TPrincipal::AtrasosLineaComandos() {
  Atrasos(*this);
  cierreSinPreguntar_ = true;
  close();
}

}  // namespace fan
