#pragma once
// Two pages of the main window beside the list: "Diferencias", the check's presented and computed
// totals side by side, and "Resultados", every text the operations showed in a box, kept for the
// session with its time and operation, searchable and savable.

#include <QWidget>
#include <string>
#include <vector>

#include "fantool/comprobacion/diferencias.h"
#include "shared/core/dialogos.h"
#include "shared/core/formato.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace fan {

class PaginaDiferencias : public QWidget {
 public:
  explicit PaginaDiferencias(QWidget* padre = nullptr);
  // Fills the table: one block per company, the marked rows first, amounts with "sep".
  void Pon(const std::vector<BloqueDiferencias>& bloques, uf::Separadores sep);
  size_t Marcadas() const { return marcadas_; }

 private:
  QLabel* lbResumen_;
  QTableWidget* twDiferencias_;
  size_t marcadas_ = 0;
};

class PaginaResultados : public QWidget {
 public:
  // "dialogos" asks where to save and shows a failure to write.
  PaginaResultados(uf::Dialogos& dialogos, QWidget* padre = nullptr);
  // Appends "texto" (Windows-1252, "\r\n" breaks) under a heading with the time and "operacion".
  void Anade(const std::string& operacion, const std::string& texto);
  // Everything kept, as the saved file holds it (Windows-1252, CRLF lines).
  const std::string& Texto() const { return texto_; }
  void Guarda();
  // Finds "buscado" from the cursor on, ignoring case, round to the start; false when absent.
  bool Busca(const QString& buscado, bool atras = false);

 private:
  uf::Dialogos& dialogos_;
  QPlainTextEdit* txResultados_;
  QLineEdit* edBuscar_;
  std::string texto_;
};

}  // namespace fan
