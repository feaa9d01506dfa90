#pragma once
// The items of mmFAN: a list model over a FAN line list. Rows are converted from Windows-1252 only
// when the view asks for them, so a file of a million lines shows at once.

#include <QAbstractListModel>
#include <QSize>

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

  int rowCount(const QModelIndex& padre = QModelIndex()) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;

 private:
  ListaFAN lineas_;
  std::string_view masLarga_;
  QSize tamanoFila_;
};

}  // namespace fan
