// The column ruler of the page "Entrada": what the user does on it reaches "Schema.ini" and the
// grid; the export's three types.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "converter/gui/regla_columnas.h"
#include "converter/gui/tests/tabulor_prueba.h"
#include "converter/gui/uprincipal.h"
#include "shared/core/fichero.h"
#include "shared/qt/aplicacion.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/prueba_util.h"
#include "shared/tests/ventana_prueba.h"

namespace {

// A ruling indented by a blank stays among the cleaned lines, so the load finds one column only.
const std::string kListado =
    "\x1B@PRN001-------------------------------\r\n"
    "Codigo   Nombre          Importe\r\n"
    "-------------------------------\r\n"
    " ------------------------------\r\n"
    "0001     P\x82REZ            12,50\r\n"
    "0002     LUIS            100,00\r\n";

const std::string kCabeceraEsquema =
    "[MAYO.LIS.txt]\r\nFormat=FixedLength\r\nMaxScanRows=0\r\nDateTimeFormat=DD/MM/"
    "YY\r\nCharacterSet=OEM\r\n";

using Carpeta = prueba::CarpetaTemporal;
using namespace prueba::tabulor;

}  // namespace

class ColumnasGuiTest : public QObject {
  Q_OBJECT

  static QAbstractItemModel* Rejilla(conv::TPrincipal& w) {
    return Hijo<QTableView>(w, "grRejilla")->model();
  }
  static QString Celda(conv::TPrincipal& w, int f, int c) {
    return Rejilla(w)->data(Rejilla(w)->index(f, c)).toString();
  }
  static QString Titulo(conv::TPrincipal& w, int c) {
    return Rejilla(w)->headerData(c, Qt::Horizontal).toString();
  }

  // A point of the ruler: the boundary after position p, in band 0 (scale), 1 (names) or 2 (types).
  static QPoint Punto(conv::ReglaColumnas* r, int p, int banda) {
    return QPoint(r->XDe(p), banda * r->AltoBanda() + r->AltoBanda() / 2);
  }

  static std::vector<int> Limites(conv::TPrincipal& w) {
    return Hijo<conv::PanelColumnas>(w, "panelColumnas")->Edicion()->Limites();
  }

 private slots:
  void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

  void LaReglaLlegaAlEsquemaYALaRejilla() {
    ConListado<> v(kListado);
    auto& [d, dir, w] = v;
    uf::EscribeFichero(dir / "OTRO.LIS", kListado);
    QTRY_COMPARE(Rejilla(w)->rowCount(), 3);
    // One column over the whole width, and the window says where to set them.
    QCOMPARE(Rejilla(w)->columnCount(), 1);
    QVERIFY(!Hijo<QLabel>(w, "lbAvisoColumnas")->isHidden());
    QCOMPARE(uf::LeeFichero(dir / "Schema.ini"),
             kCabeceraEsquema + "Col1=\"Codigo   Nombre          Importe\" Char Width 1500\r\n");

    auto* paginas = Hijo<QTabWidget>(w, "PageControl");
    paginas->setCurrentWidget(Hijo<QWidget>(w, "pgSalida"));
    auto* regla = Hijo<conv::ReglaColumnas>(w, "reglaColumnas");
    QTRY_VERIFY(regla->isVisible() && regla->width() > regla->XDe(40));
    QCOMPARE(Limites(w), (std::vector<int>{0, 1500}));

    // "Detectar de nuevo" leaves the ruling out.
    QTest::mouseClick(Hijo<QPushButton>(w, "bnDetectar"), Qt::LeftButton);
    QCOMPARE(Limites(w), (std::vector<int>{0, 9, 25, 1500}));

    // A click on the scale adds a boundary; a double click on it removes it again.
    QTest::mouseClick(regla, Qt::LeftButton, {}, Punto(regla, 4, 0));
    QCOMPARE(Limites(w), (std::vector<int>{0, 4, 9, 25, 1500}));
    QTest::mouseDClick(regla, Qt::LeftButton, {}, Punto(regla, 4, 0));
    QCOMPARE(Limites(w), (std::vector<int>{0, 9, 25, 1500}));

    // Dragging a boundary moves it.
    QTest::mousePress(regla, Qt::LeftButton, {}, Punto(regla, 9, 1));
    QTest::mouseMove(regla, Punto(regla, 8, 1));
    QTest::mouseRelease(regla, Qt::LeftButton, {}, Punto(regla, 8, 1));
    QCOMPARE(Limites(w), (std::vector<int>{0, 8, 25, 1500}));

    // A click on a column's name chooses it: rename the second, make the first Char.
    QTest::mouseClick(regla, Qt::LeftButton, {}, Punto(regla, 15, 1));
    QCOMPARE(regla->Seleccionada(), 2);
    QCOMPARE(Hijo<QLineEdit>(w, "edNombreColumna")->placeholderText(), QString("Nombre"));
    QTest::keyClicks(Hijo<QLineEdit>(w, "edNombreColumna"), "Cliente");
    QTest::mouseClick(regla, Qt::LeftButton, {}, Punto(regla, 3, 2));
    QCOMPARE(regla->Seleccionada(), 1);
    auto* tipo = Hijo<QComboBox>(w, "cbTipoColumna");
    QCOMPARE(tipo->currentText(), QString("Double"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Down);
    QCOMPARE(tipo->currentText(), QString("Char"));

    // "Aplicar": the section is written again with those columns, the query runs again.
    QTest::mouseClick(Hijo<QPushButton>(w, "bnAplicar"), Qt::LeftButton);
    QCOMPARE(
        uf::LeeFichero(dir / "Schema.ini"),
        kCabeceraEsquema +
            "Col1=\"Codigo\" Char Width 8\r\nCol2=\"Cliente\" Char Width 17\r\nCol3=\"Importe\" Double Width "
            "1475\r\n");
    QCOMPARE(Rejilla(w)->columnCount(), 3);
    QCOMPARE(Titulo(w, 1), QString("Cliente"));
    QCOMPARE(Celda(w, 1, 0), QString("0001"));
    QCOMPARE(Celda(w, 1, 1), QString("PéREZ"));
    QCOMPARE(Celda(w, 1, 2), QString("12,50"));
    QCOMPARE(Celda(w, 2, 2), QString("100,00"));
    QVERIFY(Hijo<QLabel>(w, "lbAvisoColumnas")->isHidden());
    QCOMPARE(paginas->currentWidget(), Hijo<QWidget>(w, "pgPrincipal"));
    QVERIFY(d.mostradas.empty());

    // The user's columns live until the next load, which detects them again.
    w.PonEntrada(dir / "OTRO.LIS");
    QTRY_COMPARE(Rejilla(w)->columnCount(), 1);
    QCOMPARE(Limites(w), (std::vector<int>{0, 1500}));
    QVERIFY(!Hijo<QLabel>(w, "lbAvisoColumnas")->isHidden());
  }

  void ExportaEnTresTipos() {
    ConListado<> v(kListado);
    auto& [d, dir, w] = v;
    w.abreDireccion = [](const QString&) {};
    QTRY_COMPARE(Rejilla(w)->rowCount(), 3);
    const struct {
      const char* nombre;
      std::string tipo;  // the dialog's chosen entry; empty: left at the first
      std::string escrito, guardado, empieza;
    } casos[] = {
        {"default type, no extension", "", "a", "a.xls", "ID;PCALCOOO32\r\n"},
        {"xlsx chosen, no extension", "Libro de Excel 2007 (*.xlsx)", "b", "b.xlsx", "PK"},
        {"csv chosen, no extension", "CSV (*.csv)", "c", "c.csv", "Codigo   Nombre          Importe\r\n"},
        {"typed extension wins over the type", "Libro de Excel (*.xls)", "d.CSV", "d.CSV", "Codigo   "},
        {"typed xlsx", "CSV (*.csv)", "e.xlsx", "e.xlsx", "PK"},
        {"another extension: the chosen type", "Libro de Excel 2007 (*.xlsx)", "f.dat", "f.dat", "PK"},
    };
    for (const auto& c : casos) {
      d.mostradas.clear();
      d.ficheros.push_back(dir / c.escrito);
      if (!c.tipo.empty()) d.tipos.push_back(c.tipo);
      d.respuestas.push_back(false);
      w.bnExportarClick();
      QCOMPARE(d.filtro, std::string("Libro de Excel (*.xls);;Libro de Excel 2007 (*.xlsx);;CSV (*.csv)"));
      QVERIFY2(uf::ExisteFichero(dir / c.guardado), c.nombre);
      QVERIFY2(uf::LeeFichero(dir / c.guardado).starts_with(c.empieza), c.nombre);
      QCOMPARE(d.mostradas.size(), size_t(2));
      QCOMPARE(d.mostradas[1].texto, "El fichero ha sido creado correctamente:\r\n" + dir / c.guardado +
                                         "\r\n\xBF Desea abrirlo ahora ?");
    }
  }
};

int main(int argc, char** argv) { return prueba::EjecutaPruebasVentana<ColumnasGuiTest>(argc, argv); }

#include "columnas_gui_test.moc"
