/*
 * Runs one long task on a std::thread while a local QEventLoop keeps the window painting and
 * answering. When the task ends, the thread posts a queued quit to that loop. Ejecuta then joins
 * the thread, restores the cursor and the panel, and rethrows the task's exception on the caller's
 * thread. Cancela only sets the flag, disables the button and calls the given callback, so the
 * task must watch Cancelado itself.
 */
#include "converter/gui/trabajo.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <exception>
#include <thread>

namespace conv {

Trabajo::Trabajo(QWidget* padre) : QWidget(padre) {
  setObjectName("pnProgreso");
  texto_ = new QLabel;
  texto_->setObjectName("lbProgreso");
  barra_ = new QProgressBar;
  barra_->setObjectName("pbProgreso");
  // The bar starts indeterminate, and Ejecuta puts it back that way after a run with avance.
  barra_->setRange(0, 0);  // how long is not known: the bar moves to show that work goes on
  barra_->setMinimumWidth(200);
  barra_->setMaximumHeight(18);
  cancelar_ = new QPushButton(QStringLiteral("&Cancelar"));
  cancelar_->setObjectName("bnCancelar");
  connect(cancelar_, &QPushButton::clicked, this, [this] { Cancela(); });
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(texto_);
  l->addWidget(barra_);
  l->addWidget(cancelar_);
  hide();
}

void Trabajo::Ejecuta(const QString& que, const std::function<void()>& tarea,
                      std::function<void()> alCancelar, std::function<int()> avance) {
  ocupado_ = true;
  cancelado_ = false;
  alCancelar_ = std::move(alCancelar);
  texto_->setText(que);
  cancelar_->setEnabled(true);
  show();
  QApplication::setOverrideCursor(Qt::BusyCursor);

  QTimer reloj;
  if (avance) {
    barra_->setRange(0, 1000);
    barra_->setValue(0);
    // avance is captured by reference, which is sound because the timer is stopped before Ejecuta
    // returns.
    connect(&reloj, &QTimer::timeout, this, [this, &avance] { barra_->setValue(avance()); });
    reloj.start(100);
  }

  QEventLoop bucle;
  std::exception_ptr error;
  std::thread hilo([&] {
    try {
      tarea();
    } catch (...) {
      error = std::current_exception();
    }
    // The quit is queued, so it waits in the window thread's queue even if the task ends before
    // exec starts.
    QMetaObject::invokeMethod(&bucle, &QEventLoop::quit, Qt::QueuedConnection);
  });
  bucle.exec();
  hilo.join();
  reloj.stop();
  barra_->setRange(0, 0);

  QApplication::restoreOverrideCursor();
  hide();
  alCancelar_ = nullptr;
  ocupado_ = false;
  if (error) std::rethrow_exception(error);
}

void Trabajo::Cancela() {
  // A click when no work runs, or a second cancel of the same run, does nothing.
  if (!ocupado_ || cancelado_) return;
  cancelado_ = true;
  cancelar_->setEnabled(false);
  texto_->setText(QStringLiteral("Cancelando…"));
  if (alCancelar_) alCancelar_();
}

}  // namespace conv
