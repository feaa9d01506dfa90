#pragma once
// What the window tests of both programs share: the application object whose last-resort error box
// stops the run, the test program's main, and finding a widget by name.
// Every handler shows its own errors inside its slot (uf::Manejador); an error that gets as far as
// the application left a slot, and Qt does not allow that.

#include <QTest>
#include <QWidget>
#include <QtGlobal>
#include <string>

#include "shared/qt/aplicacion.h"
#include "shared/tests/dialogos_guion.h"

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

// The main of a window test: the offscreen platform unless the environment names one, "idioma" as
// the locale when given (set before Qt reads it), the application of both programs with the error
// box above, then every test slot of "Prueba".
template <class Prueba>
int EjecutaPruebasVentana(int argc, char** argv, const char* idioma = nullptr) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (idioma) qputenv("LC_ALL", idioma);
  uf::Aplicacion app(argc, argv);
  SinErroresFueraDeSlot(app);
  Prueba prueba;
  return QTest::qExec(&prueba, argc, argv);
}

// The child named "nombre"; the run stops when there is none, so a renamed widget is no silent pass.
template <typename T>
T* Hijo(QWidget& w, const char* nombre) {
  T* h = w.findChild<T*>(nombre);
  if (!h) qFatal("no widget %s", nombre);
  return h;
}

}  // namespace prueba
