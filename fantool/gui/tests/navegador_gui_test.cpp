// Finding one's way in the main window's list: find bar, go to line, segment filter, status text
// and the field panel.
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "fantool/comprobacion/tests/muestra.h"
#include "fantool/core/campos.h"
#include "fantool/core/lineas.h"
#include "fantool/gui/navegador.h"
#include "fantool/gui/tests/vistrel_prueba.h"
#include "fantool/gui/uprincipal.h"
#include "shared/core/fichero.h"
#include "shared/qt/aplicacion.h"
#include "shared/qt/texto_qt.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/ventana_prueba.h"

namespace {

class PruebaNavegador : public prueba::PruebaVentana {
  Q_OBJECT

 private slots:
  // The window must be shown and active before any key is sent, because Ctrl+F, Ctrl+G and F3
  // reach only the focused window. The navigator and list pointers are read again after Crea,
  // since every test gets a new window.
  void init() {
    Crea();
    ventana_->show();
    ventana_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ventana_.get()));
    navegador_ = &ventana_->Navegacion();
    // The list is found by its object name, so renaming the view in the window breaks every test
    // that sends F3 to it.
    lista_ = ventana_->findChild<QListView*>("mmFAN");
  }
  void cleanup() { Destruye(); }

  // Many lines: hits far past any page of the view, next and previous wrapping round.
  void buscaSiguienteYAnterior() {
    std::vector<std::string> lineas;
    for (int i = 0; i < 50000; ++i) lineas.push_back(i % 997 == 5 ? "EDLBA00 Se\xF1or" : "DAT0102");
    Carga(lineas);
    auto* edBuscar = ventana_->findChild<QLineEdit*>("edBuscar");
    QVERIFY(edBuscar);
    QTest::keyClick(ventana_.get(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(edBuscar->isVisible());
    QTest::keyClicks(edBuscar, QStringLiteral("SEÑOR"));
    std::vector<long long> esperados;
    for (int i = 0; i < 50000; ++i)
      if (i % 997 == 5) esperados.push_back(i);
    // Typing alone runs the search and selects the first hit, with no Enter sent, and the counter
    // reads "1 de 51".
    QCOMPARE(navegador_->Aciertos(), esperados.size());
    QCOMPARE(navegador_->LineaActual(), esperados[0]);
    QCOMPARE(Texto("lbCuenta"), QStringLiteral("1 de %1").arg(esperados.size()));
    // Each F3 on the list steps to the next hit in order, through all 51.
    for (size_t k = 1; k < esperados.size(); ++k) {
      QTest::keyClick(lista_, Qt::Key_F3);
      QCOMPARE(navegador_->LineaActual(), esperados[k]);
    }
    // Past the last hit F3 wraps to the first. Shift+F3 from the first wraps to the last, and a
    // second Shift+F3 steps back to the one before it.
    QTest::keyClick(lista_, Qt::Key_F3);
    QCOMPARE(navegador_->LineaActual(), esperados[0]);  // round to the first
    QTest::keyClick(lista_, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(navegador_->LineaActual(), esperados.back());
    QTest::keyClick(lista_, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(navegador_->LineaActual(), esperados[esperados.size() - 2]);
    // Busca can be called directly. A text found nowhere leaves the counter showing "sin
    // coincidencias" instead of a count.
    navegador_->Busca(QStringLiteral("no est\u00E1"));
    QCOMPARE(Texto("lbCuenta"), QStringLiteral("sin coincidencias"));
  }

  // Go-to-line takes 1-based numbers while LineaActual is 0-based, so typing 5 lands on index 4.
  // VeALinea accepts only 1 to 10 for the ten sample lines, refusing 0 and 11.
  void irALineaYEstado() {
    Carga(prueba::LineasMuestra());
    QTest::keyClick(ventana_.get(), Qt::Key_G, Qt::ControlModifier);
    auto* edLinea = ventana_->findChild<QLineEdit*>("edLinea");
    QTRY_VERIFY(edLinea->hasFocus());
    QTest::keyClicks(edLinea, "5");
    QTest::keyClick(edLinea, Qt::Key_Return);
    QCOMPARE(navegador_->LineaActual(), 4LL);
    QCOMPARE(Texto("lbEstado"), QStringLiteral("10 l\u00EDneas   L\u00EDnea 5   Segmento DAT"));
    QVERIFY(!navegador_->VeALinea(0));
    QVERIFY(!navegador_->VeALinea(11));
    QVERIFY(navegador_->VeALinea(10));
    QCOMPARE(navegador_->LineaActual(), 9LL);
  }

  void filtraPorSegmento() {
    Carga(prueba::LineasMuestra());
    // VeALinea(8) selects index 7, which is one of the lines the filter keeps.
    navegador_->VeALinea(8);  // the CA01 total
    // The filter lists segment codes separated by spaces. The lowercase "edt tct" keeps rows that
    // show as TCT and EDT.
    navegador_->Filtra(QStringLiteral("edt tct"));
    QCOMPARE(lista_->model()->rowCount(), 4);
    QCOMPARE(navegador_->LineaActual(), 7LL);  // still on the same line
    QCOMPARE(Texto("lbEstado"), QStringLiteral("10 l\u00EDneas (4 mostradas)   L\u00EDnea 8   Segmento EDT"));
    // The rows keep the lines' numbers; the operations still see every line.
    QCOMPARE(lista_->model()->index(0, 0).data().toString().left(3), QStringLiteral("TCT"));
    QCOMPARE(ventana_->Lineas().size(), size_t{10});
    // Going to a hidden line takes the filter off.
    QVERIFY(navegador_->VeALinea(5));
    QCOMPARE(lista_->model()->rowCount(), 10);
    QCOMPARE(navegador_->LineaActual(), 4LL);
  }

  // The panel shows the table of fields the operations read, and the rest as bare positions.
  void panelDeCampos() {
    const std::vector<std::string> lineas = prueba::LineasMuestra();
    Carga(lineas);
    auto* tabla = ventana_->findChild<QTableWidget*>("twCampos");
    QVERIFY(tabla);
    // For each line the expected table is rebuilt from the field definitions. It starts with a
    // Segmento row for positions 1-3, then one row per field of that segment, and a "posiciones"
    // row for each run of positions no field covers.
    for (size_t n = 0; n < lineas.size(); ++n) {
      navegador_->VeALinea(n + 1);
      const std::string_view linea = lineas[n];
      std::vector<QString> esperado = {"Segmento|1-3|\"" + uf::DeCp1252(linea.substr(0, 3)) + "\""};
      // cubierto is the last 1-based position already accounted for. It starts at 3, past the
      // segment code.
      size_t cubierto = 3;
      // hueco adds a row only when the range cubierto+1..hasta is not empty. For example, with
      // cubierto 3 and a field starting at 8, it adds "posiciones 4-7".
      const auto hueco = [&](size_t hasta) {
        if (hasta > cubierto)
          esperado.push_back(QStringLiteral("posiciones %1-%2|%1-%2|\"").arg(cubierto + 1).arg(hasta) +
                             uf::DeCp1252(fan::Posiciones(linea, cubierto + 1, hasta)) + "\"");
      };
      for (const fan::DefCampo& c : fan::CamposDe(fan::Segmento(linea))) {
        if (c.desde > cubierto + 1) hueco(c.desde - 1);
        // A one-position field shows a single number, such as 5, not 5-5.
        const QString pos =
            c.desde == c.hasta ? QString::number(c.desde) : QStringLiteral("%1-%2").arg(c.desde).arg(c.hasta);
        esperado.push_back(uf::DeCp1252(c.nombre) + "|" + pos + "|\"" + uf::DeCp1252(c.De(linea)) + "\"");
        // std::max keeps a field nested inside an earlier one from moving cubierto back, so such a
        // field adds no gap.
        cubierto = std::max(cubierto, c.hasta);
      }
      // The last gap runs from the end of the last field to the line's length.
      hueco(linea.size());
      QCOMPARE(static_cast<size_t>(tabla->rowCount()), esperado.size());
      for (int i = 0; i < tabla->rowCount(); ++i)
        QCOMPARE(
            tabla->item(i, 0)->text() + "|" + tabla->item(i, 1)->text() + "|" + tabla->item(i, 2)->text(),
            esperado[i]);
    }
    // The field at a position: the narrowest one holding it.
    navegador_->VeALinea(6);  // EDL BA00
    // Position 5 lies in more than one field, and the narrowest, ClaseElemento, is the one
    // selected.
    navegador_->SeleccionaPosicion(5);
    QCOMPARE(tabla->item(tabla->currentRow(), 0)->text(), QStringLiteral("ClaseElemento"));
    navegador_->SeleccionaPosicion(13);
    QCOMPARE(tabla->item(tabla->currentRow(), 0)->text(), QStringLiteral("ImporteElemento (euros)"));
  }

 private:
  // A missing label yields a text naming it, so QCOMPARE prints a readable mismatch instead of
  // dereferencing null.
  QString Texto(const char* nombre) const {
    auto* l = ventana_->findChild<QLabel*>(nombre);
    return l ? l->text() : QStringLiteral("(no label %1)").arg(nombre);
  }

  fan::Navegador* navegador_ = nullptr;
  QListView* lista_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  return prueba::EjecutaPruebasVentana<PruebaNavegador>(argc, argv, "es_ES.UTF-8");
}

#include "navegador_gui_test.moc"
