/*
 * Holds a FAN line list and exposes it as a flat Qt list model, either whole or through a filter
 * of ascending line indices. Rows map to lines through LineaDeFila, and text is converted from
 * Windows-1252 only inside data(). Pon, PonFiltro and QuitaFiltro reset the model so attached
 * views rebuild.
 */
#include "fantool/gui/modelo_lineas.h"

#include <algorithm>
#include <climits>

#include "shared/qt/texto_qt.h"

namespace fan {

void ModeloLineas::Pon(ListaFAN lineas) {
  beginResetModel();
  lineas_ = std::move(lineas);
  filtrado_ = false;
  filas_.clear();
  masLarga_ = {};
  // Ties keep the earlier line, and the result is a view into lineas_ cut at kMaxMostrado.
  for (std::string_view l : lineas_)
    if (l.size() > masLarga_.size()) masLarga_ = l.substr(0, kMaxMostrado);
  endResetModel();
}

int ModeloLineas::rowCount(const QModelIndex& padre) const {
  if (padre.isValid()) return 0;
  // Clamped to INT_MAX because Qt counts rows as int.
  return static_cast<int>(std::min<size_t>(filtrado_ ? filas_.size() : lineas_.size(), INT_MAX));
}

void ModeloLineas::PonFiltro(std::vector<uint32_t> lineas) {
  beginResetModel();
  filtrado_ = true;
  filas_ = std::move(lineas);
  endResetModel();
}

void ModeloLineas::QuitaFiltro() {
  if (!filtrado_) return;
  beginResetModel();
  filtrado_ = false;
  filas_.clear();
  endResetModel();
}

size_t ModeloLineas::LineaDeFila(int fila) const {
  return filtrado_ ? filas_.at(static_cast<size_t>(fila)) : static_cast<size_t>(fila);
}

int ModeloLineas::FilaDeLinea(size_t linea) const {
  if (!filtrado_) return linea < lineas_.size() ? static_cast<int>(linea) : -1;
  // lower_bound depends on filas_ being sorted ascending, as PonFiltro asks.
  const auto it = std::lower_bound(filas_.begin(), filas_.end(), linea);
  return it != filas_.end() && *it == linea ? static_cast<int>(it - filas_.begin()) : -1;
}

QVariant ModeloLineas::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || indice.row() >= rowCount()) return {};
  // One fixed size for every row lets the view skip measuring each line.
  if (rol == Qt::SizeHintRole && tamanoFila_.isValid()) return tamanoFila_;
  if (rol != Qt::DisplayRole) return {};
  return uf::DeCp1252(lineas_[LineaDeFila(indice.row())].substr(0, kMaxMostrado));
}

}  // namespace fan
