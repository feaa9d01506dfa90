#pragma once
// The application object of both programs. An ErrorSistema (or any other exception) that leaves
// an event handler ends that handler only: it is caught here, once, and its text is shown in the
// standard error box; whatever the handler had done before stays done.

#include <QApplication>

#include "shared/core/dialogos.h"

namespace uf {

class Aplicacion : public QApplication {
 public:
  Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {}

  // Where errors are shown; until set, they go to stderr.
  void PonDialogos(Dialogos* d) { dialogos_ = d; }

  bool notify(QObject* receptor, QEvent* evento) override;

  // Shows an error the way notify() does; for code that runs outside the event loop.
  void MuestraError(const std::string& texto);

 private:
  Dialogos* dialogos_ = nullptr;
};

}  // namespace uf
