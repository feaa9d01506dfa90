#pragma once
// For window tests: the application object whose last-resort error box stops the run. Every
// handler shows its own errors inside its slot (uf::Manejador); an error that gets as far as the
// application left a slot, and Qt does not allow that.

#include <QtGlobal>
#include <string>

#include "shared/core/dialogos_guion.h"
#include "shared/qt/aplicacion.h"

namespace prueba {

class DialogosAplicacion : public uf::DialogosGuion {
 public:
  void Error(const std::string& texto) override { qFatal("an error left its slot: %s", texto.c_str()); }
};

// Installs it in "app" for the whole run.
inline void SinErroresFueraDeSlot(uf::Aplicacion& app) {
  static DialogosAplicacion dialogos;
  app.PonDialogos(&dialogos);
}

}  // namespace prueba
