// Tabulor: one window that turns a printed listing into a table.
#include "converter/gui/uprincipal.h"
#include "shared/qt/ajustes_qt.h"
#include "shared/qt/aplicacion.h"
#include "shared/qt/dialogos_qt.h"

int main(int argc, char** argv) {
  uf::Aplicacion app(argc, argv);
  // Set before the settings path is built below.
  QCoreApplication::setApplicationName(QStringLiteral("tabulor"));  // ~/.config/tabulor/
  uf::DialogosQt dialogos(nullptr, QStringLiteral("Tabulor"));
  app.PonDialogos(&dialogos);
  // The program's own name is left out.
  const std::vector<std::string> argumentos(argv + 1, argv + argc);
  conv::TPrincipal Principal(dialogos, uf::RutaAjustes("Tabulor.ini"), argumentos);
  // The dialogs are made without a parent because the window needs them to be built; once it
  // exists, it becomes their parent.
  dialogos.PonPadre(&Principal);
  Principal.show();
  return app.exec();
}
