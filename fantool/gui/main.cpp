// Vistrel: the window program. An optional first argument names a FAN file to split.
#include "fantool/gui/uprincipal.h"
#include "shared/core/fichero.h"
#include "shared/qt/aplicacion.h"
#include "shared/qt/dialogos_qt.h"

int main(int argc, char** argv) {
  uf::Aplicacion app(argc, argv);
  uf::DialogosQt dialogos(nullptr, QStringLiteral("Ondrilo"));
  app.PonDialogos(&dialogos);
  std::vector<std::string> argumentos(argv + 1, argv + argc);
  fan::TPrincipal Principal(dialogos, uf::CarpetaEjecutable() + "Ondrilo.ini", argumentos);
  dialogos.PonPadre(&Principal);
  Principal.show();
  return app.exec();
}
