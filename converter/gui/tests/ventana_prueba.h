#pragma once
// What Tabulor's window tests share: finding a widget, starting the window, reading the grid.

#include <QAbstractItemModel>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include "converter/gui/uprincipal.h"

namespace prueba::tabulor {

// The child named "nombre"; the run stops when there is none, so a renamed widget is no silent pass.
template <typename T>
T* Hijo(QWidget& w, const char* nombre) {
  T* h = w.findChild<T*>(nombre);
  if (!h) qFatal("no widget %s", nombre);
  return h;
}

// Shows the window and waits for its start-up steps.
inline void Arranca(conv::TPrincipal& w) {
  w.show();
  QTRY_COMPARE(w.windowTitle(), QString("Tabulor  Versi\u00F3n 1.01d"));
}

inline QAbstractItemModel* Modelo(conv::TPrincipal& w) { return Hijo<QTableView>(w, "grRejilla")->model(); }

// The grid's cell as the user sees it.
inline QString Celda(conv::TPrincipal& w, int f, int c) {
  return Modelo(w)->data(Modelo(w)->index(f, c)).toString();
}

}  // namespace prueba::tabulor
