#pragma once
// The application object of both programs. Handlers show their own errors inside their slots
// (uf::Manejador, shared/qt/manejador.h); an exception that still leaves an event handler is
// caught here as a last resort and its text shown in the standard error box.

#include <QApplication>
#include <QLocale>

class QTranslator;

#include "shared/core/dialogos.h"

namespace uf {

class Aplicacion : public QApplication {
 public:
  // Qt's own texts (the Yes and No of a question, the file dialogs) follow the system's language.
  Aplicacion(int& argc, char** argv);

  // Where errors are shown; until set, they go to stderr.
  void PonDialogos(Dialogos* d) { dialogos_ = d; }

  bool notify(QObject* receptor, QEvent* evento) override;

  // Shows an error the way notify() does; for code that runs outside the event loop.
  void MuestraError(const std::string& texto);

 private:
  Dialogos* dialogos_ = nullptr;
};

// Qt's own translations for "idioma", owned by "padre"; nullptr when none are installed.
QTranslator* TraduccionesQt(const QLocale& idioma, QObject* padre);

}  // namespace uf
