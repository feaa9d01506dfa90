#include "fantool/gui/modelo_lineas.h"

#include <climits>

#include "shared/qt/texto_qt.h"

namespace fan {

void ModeloLineas::Pon(ListaFAN lineas) {
  beginResetModel();
  lineas_ = std::move(lineas);
  masLarga_ = {};
  for (std::string_view l : lineas_)
    if (l.size() > masLarga_.size()) masLarga_ = l.substr(0, kMaxMostrado);
  endResetModel();
}

int ModeloLineas::rowCount(const QModelIndex& padre) const {
  if (padre.isValid()) return 0;
  return static_cast<int>(std::min<size_t>(lineas_.size(), INT_MAX));
}

QVariant ModeloLineas::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || static_cast<size_t>(indice.row()) >= lineas_.size()) return {};
  if (rol == Qt::SizeHintRole && tamanoFila_.isValid()) return tamanoFila_;
  if (rol != Qt::DisplayRole) return {};
  return uf::DeCp1252(lineas_[indice.row()].substr(0, kMaxMostrado));
}

}  // namespace fan
