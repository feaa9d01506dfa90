/*
 * Declares the Qt implementation of Dialogos: each box and file dialog is modal over padre_, and
 * the information and error boxes carry programa_ as their title.
 */
#pragma once
// The real boxes and file dialogs, modal over the given window.

#include <QString>

#include "shared/core/dialogos.h"

class QWidget;

namespace uf {

class DialogosQt : public Dialogos {
 public:
  // "programa" titles the information and error boxes.
  DialogosQt(QWidget* padre, QString programa) : padre_(padre), programa_(std::move(programa)) {}
  // Boxes and dialogs opened from now on use the new window as their parent.
  void PonPadre(QWidget* padre) { padre_ = padre; }

  bool Pregunta(const std::string& texto) override;
  void Aviso(const std::string& texto) override;
  void AvisoEnColumnas(const std::string& texto) override;
  void Informacion(const std::string& texto) override;
  void Error(const std::string& texto) override;
  std::optional<std::string> AbreFichero(const std::string& titulo, const std::string& carpeta,
                                         const std::string& filtro) override;
  std::optional<std::string> GuardaFichero(const std::string& titulo, const std::string& inicial,
                                           const std::string& filtro) override;
  std::optional<std::string> EligeCarpeta(const std::string& titulo, const std::string& carpeta) override;
  std::optional<std::string> GuardaFicheroTipo(const std::string& titulo, const std::string& inicial,
                                               const std::string& filtro, std::string& elegido) override;

 private:
  // Parent of each dialog and, in the column view, the window whose screen limits the view's size;
  // may be null.
  QWidget* padre_;
  QString programa_;
};

// Windows-style "\r\n" breaks become Qt's "\n".
QString TextoCaja(const std::string& cp1252);

}  // namespace uf
