// Vistrel: the window program. An optional first argument names a FAN file to split;
// "--abrir FICHERO" opens FICHERO and leaves the window open.
#include "fantool/gui/uprincipal.h"
#include "shared/qt/ajustes_qt.h"
#include "shared/qt/aplicacion.h"
#include "shared/qt/dialogos_qt.h"

int main(int argc, char** argv) {
  uf::Aplicacion app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vistrel"));  // ~/.config/vistrel/
  uf::DialogosQt dialogos(nullptr, QStringLiteral("Ondrilo"));
  app.PonDialogos(&dialogos);
  std::vector<std::string> argumentos(argv + 1, argv + argc);
  fan::TPrincipal Principal(dialogos, uf::RutaAjustes("Ondrilo.ini"), argumentos);
  dialogos.PonPadre(&Principal);
  Principal.show();
  return app.exec();
}
