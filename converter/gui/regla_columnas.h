#pragma once
// The column ruler of the page "Entrada": above the cleaned lines, in their fixed-pitch font, it
// shows where each column of the load ends and, per column, its name and type. The user drags a
// boundary, adds one (a click on the scale), removes one (a double click on it), renames the
// selected column and switches its type; "Aplicar" hands the columns to the window, which writes
// them to the listing's "Schema.ini" section and runs the query again. "Detectar de nuevo" finds
// the boundaries again, ignoring lines made only of blanks and ruling characters.
//
// The columns live until the next load (Pon); the editing itself is EdicionColumnas (core).

#include <QWidget>
#include <functional>
#include <optional>

#include "converter/core/columnas.h"
#include "converter/core/listado_limpio.h"

class QAbstractScrollArea;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace conv {

class ReglaColumnas : public QWidget {
 public:
  // "lineas" is the view of the cleaned lines the ruler stands over: its font, its left text edge
  // and its horizontal scroll.
  explicit ReglaColumnas(QAbstractScrollArea* lineas, QWidget* padre = nullptr);

  void Pon(EdicionColumnas* edicion);  // nullptr: an empty ruler
  int Seleccionada() const { return seleccionada_; }
  void Selecciona(int k);

  // The x coordinate (in the ruler) of the right edge of position p (0 = the left text edge).
  int XDe(int p) const;
  // The three bands, top to bottom: scale (click adds), names, types.
  int AltoBanda() const;

  // Told after every change of the boundaries, and of the selection.
  std::function<void()> alCambiar;
  std::function<void(int)> alSeleccionar;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  int AnchoLetra() const;
  int Origen() const;
  // The position boundary nearest to x (the right edge of that position), and whether x is
  // within grabbing distance of it.
  int PosicionCercana(int x, bool* cerca) const;
  // The 1-based position under x.
  int PosicionEn(int x) const;

  QAbstractScrollArea* lineas_;
  EdicionColumnas* edicion_ = nullptr;
  int seleccionada_ = 0;
  int arrastrado_ = 0;  // boundary being dragged, 0 none
};

class PanelColumnas : public QWidget {
 public:
  explicit PanelColumnas(QAbstractScrollArea* lineas, QWidget* padre = nullptr);

  // A new load: its columns, as detection found them, become the ones edited.
  void Pon(const ListadoLimpio& r);
  void Vacia();
  const EdicionColumnas* Edicion() const { return edicion_ ? &*edicion_ : nullptr; }
  ReglaColumnas* Regla() { return regla_; }

  // "Aplicar": the load with the edited columns. Exceptions it throws are the caller's to show.
  std::function<void(const ListadoLimpio&)> alAplicar;

 private:
  void Refresca();
  void Aplicar();
  void Redetecta();

  std::optional<ListadoLimpio> listado_;
  std::optional<EdicionColumnas> edicion_;
  ReglaColumnas* regla_;
  QLabel* lbColumna_;
  QLineEdit* edNombre_;
  QComboBox* cbTipo_;
  QPushButton* bnDetectar_;
  QPushButton* bnAplicar_;
};

}  // namespace conv
