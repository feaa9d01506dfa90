#include "fantool/gui/modelo_lineas.h"

#include <climits>

#include "shared/qt/texto_qt.h"

namespace fan {

void ModeloLineas::Pon(ListaFAN lineas) {
  beginResetModel();
  lineas_ = std::move(lineas);
  endResetModel();
}

int ModeloLineas::rowCount(const QModelIndex& padre) const {
  if (padre.isValid()) return 0;
  return static_cast<int>(std::min<size_t>(lineas_.size(), INT_MAX));
}

QVariant ModeloLineas::data(const QModelIndex& indice, int rol) const {
  if (rol != Qt::DisplayRole || !indice.isValid() || static_cast<size_t>(indice.row()) >= lineas_.size())
    return {};
  return uf::DeCp1252(lineas_[indice.row()].substr(0, kMaxMostrado));
}

}  // namespace fan
