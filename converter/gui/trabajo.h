#pragma once
// Long work of the window (loading a listing, running a statement, exporting) on a thread of its
// own. The window keeps painting and answering while it runs; the panel shows what is being done,
// an indeterminate progress bar and "Cancelar"; the cursor shows that the program is busy.
//
// Ejecuta returns when the work has ended, so a handler reads as if it did the work itself: the
// work's own exception (uf::ErrorSistema) is thrown again there, on the window's thread. While
// one runs, Ocupado() is true and the window refuses to start another.

#include <QWidget>
#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace conv {

class Trabajo : public QWidget {
 public:
  explicit Trabajo(QWidget* padre = nullptr);

  bool Ocupado() const { return ocupado_; }
  // True from a cancel until the next Ejecuta: the work should stop at its next check.
  bool Cancelado() const { return cancelado_; }

  // Runs "tarea" off the window's thread and waits for it, processing events meanwhile.
  // "alCancelar" runs on the window's thread when the user cancels (it interrupts the work).
  // "avance", when given, is asked on the window's thread a few times a second for the share done
  // (0 to 1000), which the bar then shows.
  void Ejecuta(const QString& que, const std::function<void()>& tarea, std::function<void()> alCancelar,
               std::function<int()> avance = {});

  // What the button "Cancelar" does; nothing when no work runs.
  void Cancela();

 private:
  QLabel* texto_ = nullptr;
  QProgressBar* barra_ = nullptr;
  QPushButton* cancelar_ = nullptr;
  bool ocupado_ = false;
  std::atomic<bool> cancelado_{false};
  std::function<void()> alCancelar_;
};

}  // namespace conv
