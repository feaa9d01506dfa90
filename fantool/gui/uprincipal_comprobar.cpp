// Check: recomputes the liquidation from the workers' elements, shows the report and, when the
// user wants to see it, puts it in the list and offers to save it.
#include "fantool/comprobacion/comprobacion.h"
#include "fantool/comprobacion/diferencias.h"
#include "fantool/gui/paginas.h"
#include "fantool/gui/uprincipal.h"
#include "shared/core/fichero.h"
#include "shared/qt/texto_qt.h"

namespace fan {

void TPrincipal::bnComprobarClick() {
  // Asked on every click: the file can disappear after it was loaded.
  if (!uf::ExisteFichero(FicheroEntrada())) {
    Dialogos().Aviso("Indique el fichero FAN a comprobar");
    return;
  }
  Comprobacion comprobacion(uf::SeparadoresSistema(), Debug() ? &Dialogos() : nullptr);
  const std::string informe = comprobacion.CompruebaLiquidacion(Lineas());
  // The same totals side by side, for the Diferencias page; shown once the boxes are answered when
  // any of them is off.
  const std::vector<BloqueDiferencias> diferencias = CalculaDiferencias(DeLista(Lineas()));
  Diferencias().Pon(diferencias, uf::SeparadoresSistema());
  struct AlSalir {
    TPrincipal* ventana;
    ~AlSalir() {
      if (ventana->Diferencias().Marcadas() > 0) ventana->MuestraDiferencias();
    }
  } alSalir{this};
  if (!Dialogos().Pregunta(informe + "\r\n\r\n\xBFVisualizar los datos?")) return;
  // From here on the list holds the report, and later operations work on it.
  PonLineas(LineasInforme(informe));
  MuestraAvisoInforme();
  if (const auto ruta = PideFicheroGuardar()) Lineas().Guarda(*ruta);
}

}  // namespace fan
