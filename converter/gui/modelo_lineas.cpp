/*
 * Serves cleaned lines to a Qt view from string views, keeping alive the owner of the bytes they
 * point into, and converts a row from CP850 only when it is shown.
 */
#include "converter/gui/modelo_lineas.h"

#include "shared/qt/texto_qt.h"

namespace conv {

void ModeloLineas::Pon(std::shared_ptr<const void> datos, std::vector<std::string_view> lineas) {
  // Both swaps happen inside the reset, so views drop the old rows before the old bytes can be
  // released.
  beginResetModel();
  datos_ = std::move(datos);
  lineas_ = std::move(lineas);
  endResetModel();
}

int ModeloLineas::rowCount(const QModelIndex& padre) const {
  // A flat list: only the invisible root has rows.
  return padre.isValid() ? 0 : static_cast<int>(lineas_.size());
}

QVariant ModeloLineas::data(const QModelIndex& indice, int rol) const {
  if (rol != Qt::DisplayRole || !indice.isValid() || indice.row() >= static_cast<int>(lineas_.size()))
    return {};
  // Cut to kMaxMostrado bytes before conversion, so a huge line costs no more than that.
  return uf::DeCp850(lineas_[static_cast<size_t>(indice.row())].substr(0, kMaxMostrado));
}

}  // namespace conv
