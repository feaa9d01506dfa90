#include "shared/qt/dialogos_qt.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "shared/qt/texto_qt.h"

namespace uf {

namespace {

const QString kTitulo = QStringLiteral("Atención");

// Swallows Escape and the window's close request, so that only Yes or No closes the question.
class FiltroSinEscape : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape) return true;
    if (ev->type() == QEvent::Close && !permitir) {
      ev->ignore();
      return true;
    }
    return QObject::eventFilter(obj, ev);
  }
  bool permitir = false;
};

}  // namespace

QString TextoCaja(const std::string& cp1252) { return DeCp1252(cp1252).replace("\r\n", "\n"); }

bool DialogosQt::Pregunta(const std::string& texto) {
  QMessageBox box(QMessageBox::Question, kTitulo, TextoCaja(texto), QMessageBox::Yes | QMessageBox::No,
                  padre_);
  box.setObjectName("Pregunta");
  box.setWindowFlag(Qt::WindowCloseButtonHint, false);
  FiltroSinEscape filtro(&box);
  box.installEventFilter(&filtro);
  QAbstractButton* pulsado = nullptr;
  do {
    box.exec();
    pulsado = box.clickedButton();
  } while (pulsado != box.button(QMessageBox::Yes) && pulsado != box.button(QMessageBox::No));
  return pulsado == box.button(QMessageBox::Yes);
}

void DialogosQt::Aviso(const std::string& texto) {
  QMessageBox box(QMessageBox::Critical, kTitulo, TextoCaja(texto), QMessageBox::Ok, padre_);
  box.setObjectName("Aviso");
  box.exec();
}

void DialogosQt::Informacion(const std::string& texto) {
  QMessageBox box(QMessageBox::Information, programa_, TextoCaja(texto), QMessageBox::Ok, padre_);
  box.setObjectName("Informacion");
  box.exec();
}

void DialogosQt::Error(const std::string& texto) {
  QMessageBox box(QMessageBox::Critical, programa_, TextoCaja(texto), QMessageBox::Ok, padre_);
  box.setObjectName("Error");
  box.exec();
}

std::optional<std::string> DialogosQt::AbreFichero(const std::string& titulo, const std::string& carpeta,
                                                   const std::string& filtro) {
  const QString r = QFileDialog::getOpenFileName(padre_, DeCp1252(titulo), DeRuta(carpeta), DeCp1252(filtro));
  if (r.isEmpty()) return std::nullopt;
  return ARuta(r);
}

std::optional<std::string> DialogosQt::GuardaFichero(const std::string& titulo, const std::string& inicial,
                                                     const std::string& filtro) {
  const QString r = QFileDialog::getSaveFileName(padre_, DeCp1252(titulo), DeRuta(inicial), DeCp1252(filtro));
  if (r.isEmpty()) return std::nullopt;
  return ARuta(r);
}

std::optional<std::string> DialogosQt::EligeCarpeta(const std::string& titulo, const std::string& carpeta) {
  const QString r = QFileDialog::getExistingDirectory(padre_, DeCp1252(titulo), DeRuta(carpeta));
  if (r.isEmpty()) return std::nullopt;
  return ARuta(r);
}

}  // namespace uf
