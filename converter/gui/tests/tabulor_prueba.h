#pragma once
// What Tabulor's window tests share: starting the window, a window started on a listing in a
// temporary folder, reading the grid.

#include <QAbstractItemModel>
#include <QString>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "converter/gui/uprincipal.h"
#include "shared/core/fichero.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/prueba_util.h"
#include "shared/tests/ventana_prueba.h"

namespace prueba::tabulor {

using ::prueba::Hijo;

// Shows the window and waits for its start-up steps.
inline void Arranca(conv::TPrincipal& w) {
  w.show();
  QTRY_COMPARE(w.windowTitle(), QString("Tabulor  Versi\u00F3n 1.01d"));
}

// A window started with the listing "nombre" (bytes "listado", written in a fresh temporary folder)
// as its argument, its settings file Tabulor.ini beside it, its boxes answered by a "Guion":
//   ConListado<> v(kListado);
//   auto& [d, dir, w] = v;
template <class Guion = uf::DialogosGuion>
struct ConListado {
  explicit ConListado(const std::string& listado, const std::string& nombre = "MAYO.LIS")
      : w(d, dir / "Tabulor.ini", {Escribe(dir / nombre, listado)}) {
    Arranca(w);
  }
  Guion d;
  CarpetaTemporal dir;
  conv::TPrincipal w;

 private:
  static std::string Escribe(const std::string& ruta, const std::string& bytes) {
    uf::EscribeFichero(ruta, bytes);
    return ruta;
  }
};

inline QAbstractItemModel* Modelo(conv::TPrincipal& w) { return Hijo<QTableView>(w, "grRejilla")->model(); }

// The grid's cell as the user sees it.
inline QString Celda(conv::TPrincipal& w, int f, int c) {
  return Modelo(w)->data(Modelo(w)->index(f, c)).toString();
}

}  // namespace prueba::tabulor
