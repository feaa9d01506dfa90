#pragma once
// The items of mmFAN: a list model over the cleaned lines of a listing. Rows are converted from
// CP850 only when the view asks for them, so a listing of a million lines shows at once.

#include <QAbstractListModel>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace conv {

class ModeloLineas : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // A line longer than this is shown cut (the cleaned file keeps it whole).
  static constexpr size_t kMaxMostrado = 4096;

  // "datos" keeps the bytes the lines point into alive.
  void Pon(std::shared_ptr<const void> datos, std::vector<std::string_view> lineas);
  void Vacia() { Pon(nullptr, {}); }
  const std::vector<std::string_view>& Lineas() const { return lineas_; }

  int rowCount(const QModelIndex& padre = QModelIndex()) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;

 private:
  std::shared_ptr<const void> datos_;
  std::vector<std::string_view> lineas_;
};

}  // namespace conv
