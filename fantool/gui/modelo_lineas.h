#pragma once
// The items of mmFAN: a list model over a FAN line list. Rows are converted from Windows-1252 only
// when the view asks for them, so a file of a million lines shows at once.

#include <QAbstractListModel>
#include <QSize>
#include <cstdint>
#include <vector>

#include "fantool/core/lineas.h"

namespace fan {

class ModeloLineas : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // A line longer than this is shown cut (the list keeps it whole).
  static constexpr size_t kMaxMostrado = 4096;

  const ListaFAN& Lineas() const { return lineas_; }
  // The longest line as shown (cut at kMaxMostrado).
  std::string_view MasLarga() const { return masLarga_; }
  // The size of every row: the view lays rows out from one size, which must fit the longest line.
  void PonTamanoFila(QSize tamano) { tamanoFila_ = tamano; }
  void Pon(ListaFAN lineas);
  void Vacia() { Pon(ListaFAN()); }

  // Shows only the lines "lineas" (indices, ascending); Pon() and QuitaFiltro() show them all.
  // The operations always work on the whole list.
  void PonFiltro(std::vector<uint32_t> lineas);
  void QuitaFiltro();
  bool Filtrado() const { return filtrado_; }
  // The line (0-based index in the list) a row shows, and the row that shows a line (-1 when the
  // filter hides it).
  size_t LineaDeFila(int fila) const;
  int FilaDeLinea(size_t linea) const;

  int rowCount(const QModelIndex& padre = QModelIndex()) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;

 private:
  ListaFAN lineas_;
  bool filtrado_ = false;
  std::vector<uint32_t> filas_;  // with the filter: the line of each row
  std::string_view masLarga_;
  QSize tamanoFila_;
};

}  // namespace fan
