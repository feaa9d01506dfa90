// The Tabulor window's long work off its thread (progress, "Cancelar", closing while it runs), the
// grid read like a spreadsheet (numbers, sorting, copying), the SQL page's keys and history, and
// the hands' habits (drop, "Recientes", unique accelerators, the remembered output folder).
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <map>

#include "converter/gui/tests/tabulor_prueba.h"
#include "converter/gui/uprincipal.h"
#include "shared/core/fichero.h"
#include "shared/qt/aplicacion.h"
#include "shared/qt/texto_qt.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/prueba_util.h"
#include "shared/tests/ventana_prueba.h"

namespace {

const std::string kCabecera =
    "\x1B@PRN001EMPRESA DEMO             Pag.-   1\r\n"
    "------------------------------------\r\n"
    "Codigo  Nombre           Importe  Uds\r\n"
    "------------------------------------\r\n"
    "0001    P\x90REZ, \"A\"       62,20    3\r\n"
    "0002    NU\xA5"
    "EZ;X         100,00     \r\n";
const std::string kListado = kCabecera +
                             "0003    GARC\xD6"
                             "A            7,05   12\r\n";

const char kSinFin[] =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n";

using Carpeta = prueba::CarpetaTemporal;
using namespace prueba::tabulor;

// Records where each save dialog started.
class Guion : public uf::DialogosGuion {
 public:
  std::vector<std::string> inicios;
  std::optional<std::string> GuardaFichero(const std::string& titulo, const std::string& inicial,
                                           const std::string& filtro) override {
    inicios.push_back(inicial);
    return DialogosGuion::GuardaFichero(titulo, inicial, filtro);
  }
  std::optional<std::string> GuardaFicheroTipo(const std::string& titulo, const std::string& inicial,
                                               const std::string& filtro, std::string& elegido) override {
    inicios.push_back(inicial);
    return DialogosGuion::GuardaFicheroTipo(titulo, inicial, filtro, elegido);
  }
};

bool HayFicheroQueEmpieza(const std::string& carpeta, const std::string& prefijo) {
  for (const auto& e : std::filesystem::directory_iterator(carpeta))
    if (e.path().filename().string().rfind(prefijo, 0) == 0) return true;
  return false;
}

}  // namespace

class HilosGuiTest : public QObject {
  Q_OBJECT
  static QString Columna(conv::TPrincipal& w, int c) {
    QStringList l;
    for (int f = 0; f < Modelo(w)->rowCount(); ++f) l << Celda(w, f, c);
    return l.join('|');
  }
  static void PonSQL(conv::TPrincipal& w, const QString& sql) {
    Hijo<QTabWidget>(w, "PageControl")->setCurrentWidget(Hijo<QWidget>(w, "TabSheet1"));
    Hijo<QPlainTextEdit>(w, "mmSQL")->setPlainText(sql);
  }

  // Calls "accion" from the event loop once the window is busy (the work runs meanwhile).
  static void CuandoOcupada(conv::TPrincipal& w, std::function<void()> accion) {
    auto* t = new QTimer(&w);
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, &w, [&w, t, accion] {
      if (!w.Ocupado()) return;
      t->stop();
      t->deleteLater();
      accion();
    });
    t->start();
  }

 private slots:
  void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

  // A statement that never ends: the window keeps its controls locked and refuses a second
  // operation, shows the progress panel and a busy cursor; "Cancelar" gives control back within
  // a second, with the grid empty and the window saying why. The connection works after it.
  void CancelarUnaSentenciaSinFin() {
    ConListado<Guion> v(kListado);
    auto& [d, dir, w] = v;
    QTRY_COMPARE(Modelo(w)->rowCount(), 3);
    PonSQL(w, kSinFin);
    QElapsedTimer reloj;
    bool vista = false;
    CuandoOcupada(w, [&] {
      vista = Hijo<QWidget>(w, "pnProgreso")->isVisible() &&
              Hijo<QProgressBar>(w, "pbProgreso")->isVisible() && QApplication::overrideCursor() &&
              QApplication::overrideCursor()->shape() == Qt::BusyCursor &&
              !Hijo<QPushButton>(w, "bnExportar")->isEnabled() && !Hijo<QToolButton>(w, "bnSQL")->isEnabled();
      w.bnExportarClick();  // refused: no dialog is shown
      w.bnSQLClick();       // refused too
      reloj.start();
      QTest::mouseClick(Hijo<QPushButton>(w, "bnCancelar"), Qt::LeftButton);
    });
    QTest::mouseClick(Hijo<QToolButton>(w, "bnSQL"), Qt::LeftButton);
    QVERIFY(reloj.isValid());
    QVERIFY2(reloj.elapsed() < 1000, qPrintable(QString::number(reloj.elapsed())));
    QVERIFY(vista);
    QVERIFY(d.mostradas.empty());
    QCOMPARE(Modelo(w)->rowCount(), 0);
    QCOMPARE(Modelo(w)->columnCount(), 0);
    QCOMPARE(Hijo<QLabel>(w, "lbPie")->text(), QString("Consulta cancelada."));
    QCOMPARE(w.statusBar()->currentMessage(), QString("Consulta cancelada."));
    QVERIFY(!Hijo<QWidget>(w, "pnProgreso")->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(Hijo<QToolButton>(w, "bnSQL")->isEnabled());

    PonSQL(w, "SELECT count(*) FROM MAYO#LIS#txt");
    QTest::mouseClick(Hijo<QToolButton>(w, "bnSQL"), Qt::LeftButton);
    QCOMPARE(Celda(w, 0, 0), QString("3"));
  }

  // Closing the window while a statement runs cancels it and still writes the settings.
  void CerrarMientrasTrabajaCancelaYGuarda() {
    ConListado<Guion> v(kListado);
    auto& [d, dir, w] = v;
    QTRY_COMPARE(Modelo(w)->rowCount(), 3);
    PonSQL(w, kSinFin);
    bool cerrada = false;
    CuandoOcupada(w, [&] { cerrada = w.close(); });
    QTest::mouseClick(Hijo<QToolButton>(w, "bnSQL"), Qt::LeftButton);
    QVERIFY(cerrada);
    QVERIFY(!w.isVisible());
    QCOMPARE(uf::LeeFichero(dir / "Tabulor.ini"),
             "[Path]\r\nPathEntrada=" + dir.Ruta() + "\r\nPathSalida=\r\n");
  }

  // Cancelling an export leaves neither the file nor its temporary behind.
  void CancelarUnaExportacionNoDejaFichero() {
    ConListado<Guion> v(kListado);
    auto& [d, dir, w] = v;
    QTRY_COMPARE(Modelo(w)->rowCount(), 3);
    // Counted in a moment, written in many: 6 million rows.
    PonSQL(
        w,
        "SELECT a.Codigo, n.i FROM MAYO#LIS#txt a, (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
        "FROM n LIMIT 2000000) SELECT i FROM n) n");
    QTest::mouseClick(Hijo<QToolButton>(w, "bnSQL"), Qt::LeftButton);
    QCOMPARE(Modelo(w)->rowCount(), 6000000);
    d.ficheros.push_back(dir / "salida.xls");
    bool temporal = false;
    CuandoOcupada(w, [&] {
      QTRY_VERIFY(HayFicheroQueEmpieza(dir.Ruta(), ".salida.xls.tmp."));
      temporal = true;
      // The bar shows the share of the rows written.
      auto* barra = Hijo<QProgressBar>(w, "pbProgreso");
      QCOMPARE(barra->maximum(), 1000);
      QTRY_VERIFY(barra->value() > 0);
      QVERIFY(barra->value() < 1000);
      w.Cancela();
    });
    w.bnExportarClick();
    QVERIFY(temporal);
    QCOMPARE(d.mostradas.size(), size_t(1));  // the save dialog; no question, no error
    QVERIFY(!HayFicheroQueEmpieza(dir.Ruta(), "salida.xls"));
    QVERIFY(!HayFicheroQueEmpieza(dir.Ruta(), ".salida.xls"));
    QCOMPARE(w.statusBar()->currentMessage(),
             QString("Exportación cancelada: no se ha escrito ningún fichero."));
    QCOMPARE(Modelo(w)->rowCount(), 6000000);  // the grid keeps its result
  }

  // Cancelling a load leaves the window empty and no file half-written: the cleaned file is
  // either not there or whole, and no temporary file stays.
  void CancelarUnaCarga() {
    Guion d;
    Carpeta dir;
    std::string listado = kListado;
    for (int i = 0; i < 400000; ++i) listado += "0004    GOMEZ             1,25    7\r\n";
    uf::EscribeFichero(dir / "GRANDE.LIS", listado);
    conv::TPrincipal w(d, dir / "Tabulor.ini");
    Arranca(w);
    CuandoOcupada(w, [&] { QTest::mouseClick(Hijo<QPushButton>(w, "bnCancelar"), Qt::LeftButton); });
    w.PonEntrada(dir / "GRANDE.LIS");
    QCOMPARE(w.statusBar()->currentMessage(), QString("Carga cancelada."));
    QCOMPARE(Modelo(w)->columnCount(), 0);
    QVERIFY(w.LineasLimpias().empty());
    QVERIFY(!Hijo<QPushButton>(w, "bnExportar")->isEnabled());
    QVERIFY(!HayFicheroQueEmpieza(dir.Ruta(), "GRANDE.LIS.txt."));
    if (std::filesystem::exists(dir / "GRANDE.LIS.txt"))
      QCOMPARE(std::filesystem::file_size(dir / "GRANDE.LIS.txt"), uintmax_t(2 + 3 * 37 + 400000 * 37));
    QVERIFY(d.mostradas.empty());
    // The same listing again, to its end.
    w.CargaRuta(dir / "GRANDE.LIS");
    QCOMPARE(Modelo(w)->rowCount(), 400003);
  }

  // A listing's Double column shows its own decimals; computed values never show binary noise;
  // numbers are grouped and right-aligned; the export keeps the full value.
  void NumerosComoEnUnaHoja() {
    ConListado<Guion> v(kListado);
    auto& [d, dir, w] = v;
    QTRY_COMPARE(Modelo(w)->rowCount(), 3);
    QCOMPARE(Columna(w, 2), QString("62,20|100,00|7,05"));
    QCOMPARE(Columna(w, 3), QString("3||12"));
    QCOMPARE(Columna(w, 0), QString("1|2|3"));
    QCOMPARE(Modelo(w)->data(Modelo(w)->index(0, 2), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(Modelo(w)->data(Modelo(w)->index(0, 1), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignLeft | Qt::AlignVCenter));
    PonSQL(w,
           "SELECT Importe, Importe * 1000, 302112.62000000005, 0.1 + 0.2, 1234567, sum(Importe) FROM "
           "MAYO#LIS#txt "
           "WHERE Codigo = 1");
    QTest::mouseClick(Hijo<QToolButton>(w, "bnSQL"), Qt::LeftButton);
    QCOMPARE(Celda(w, 0, 0), QString("62,20"));  // still the listing's field
    QCOMPARE(Celda(w, 0, 1), QString("62.200"));
    QCOMPARE(Celda(w, 0, 2), QString("302.112,62"));
    QCOMPARE(Celda(w, 0, 3), QString("0,3"));
    QCOMPARE(Celda(w, 0, 4), QString("1.234.567"));
    QCOMPARE(Celda(w, 0, 5), QString("62,2"));
    d.ficheros.push_back(dir / "x.xls");
    d.respuestas.push_back(false);
    w.bnExportarClick();
    QVERIFY(uf::LeeFichero(dir / "x.xls").find("C;Y2;X3;K302112.62000000005\r\n") != std::string::npos);
  }

  // A click on a column title sorts by it, a second click reverses; the export follows.
  void OrdenarPorUnTitulo() {
    ConListado<Guion> v(kListado);
    auto& [d, dir, w] = v;
    QTRY_COMPARE(Modelo(w)->rowCount(), 3);
    auto* titulos = Hijo<QTableView>(w, "grRejilla")->horizontalHeader();
    auto pulsa = [&](int c) {
      QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                        QPoint(titulos->sectionViewportPosition(c) + 4, 4));
    };
    pulsa(2);
    QCOMPARE(Columna(w, 2), QString("7,05|62,20|100,00"));
    QVERIFY(titulos->isSortIndicatorShown());
    QCOMPARE(titulos->sortIndicatorOrder(), Qt::AscendingOrder);
    pulsa(2);
    QCOMPARE(Columna(w, 2), QString("100,00|62,20|7,05"));
    QCOMPARE(titulos->sortIndicatorOrder(), Qt::DescendingOrder);
    pulsa(1);
    QCOMPARE(Columna(w, 1), QString("GARCÍA|NUÑEZ;X|PÉREZ, \"A\""));
    // Over the statement of the SQL page, TOP included.
    PonSQL(w, "SELECT TOP 2 Codigo, Uds FROM MAYO#LIS#txt;");
    QTest::mouseClick(Hijo<QToolButton>(w, "bnSQL"), Qt::LeftButton);
    QVERIFY(!titulos->isSortIndicatorShown());
    pulsa(0);
    pulsa(0);
    QCOMPARE(Columna(w, 0), QString("2|1"));
    d.ficheros.push_back(dir / "x.xls");
    d.respuestas.push_back(false);
    w.bnExportarClick();
    QCOMPARE(
        QString::fromLatin1(uf::LeeFichero(dir / "x.xls")),
        QString("ID;PCALCOOO32\r\nC;Y1;X1;K\"Codigo\"\r\nC;Y1;X2;K\"Uds\"\r\nC;Y2;X1;K2\r\nC;Y3;X1;K1\r\n"
                "C;Y3;X2;K3\r\nE\r\n"));
  }

  // Ctrl+C copies the selected cells as tab-separated lines.
  void CopiarCeldas() {
    ConListado<Guion> v(kListado);
    auto& [d, dir, w] = v;
    QTRY_COMPARE(Modelo(w)->rowCount(), 3);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto* rejilla = Hijo<QTableView>(w, "grRejilla");
    rejilla->selectionModel()->select(QItemSelection(Modelo(w)->index(0, 1), Modelo(w)->index(1, 3)),
                                      QItemSelectionModel::ClearAndSelect);
    rejilla->selectionModel()->select(Modelo(w)->index(2, 2), QItemSelectionModel::Select);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    rejilla->setFocus();
    QTest::keyClick(rejilla, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("PÉREZ, \"A\"\t62,20\t3\nNUÑEZ;X\t100,00\t\n\t7,05\t\n"));
  }

  // Ctrl+Enter runs the statement; the statements run are offered again, newest first, once each.
  void SqlConCtrlIntroEHistorial() {
    ConListado<Guion> v(kListado);
    auto& [d, dir, w] = v;
    QTRY_COMPARE(Modelo(w)->rowCount(), 3);
    auto* sql = Hijo<QPlainTextEdit>(w, "mmSQL");
    auto* historial = Hijo<QComboBox>(w, "cbHistorial");
    const QString a = "SELECT Nombre FROM MAYO#LIS#txt\nWHERE Uds > 5";
    const QString b = "SELECT UCase(Left(Nombre, 3)) FROM MAYO#LIS#txt";
    for (const QString& s : {a, b, a}) {
      PonSQL(w, s);
      sql->setFocus();
      QTest::keyClick(sql, Qt::Key_Return, Qt::ControlModifier);
    }
    QCOMPARE(Celda(w, 0, 0), QString("GARCÍA"));
    QCOMPARE(Hijo<QTabWidget>(w, "PageControl")->currentWidget(), Hijo<QWidget>(w, "pgPrincipal"));
    QCOMPARE(sql->toPlainText(), a);  // the statement was not given a new line
    QCOMPARE(historial->count(), 2);
    QCOMPARE(historial->itemData(0).toString(), a);
    QCOMPARE(historial->itemText(0), QString("SELECT Nombre FROM MAYO#LIS#txt WHERE Uds > 5"));
    QCOMPARE(historial->itemData(1).toString(), b);
    historial->setCurrentIndex(1);
    emit historial->activated(1);
    QCOMPARE(sql->toPlainText(), b);
    QTest::keyClick(sql, Qt::Key_Enter, Qt::ControlModifier);
    QCOMPARE(Columna(w, 0), QString("PÉR|NUÑ|GAR"));
  }

  // A listing dropped on the window loads; the listings loaded are offered in "Recientes".
  void SoltarYRecientes() {
    Guion d;
    Carpeta dir;
    uf::EscribeFichero(dir / "A.LIS", kListado);
    uf::EscribeFichero(dir / "B.LIS", kCabecera);
    conv::TPrincipal w(d, dir / "Tabulor.ini");
    Arranca(w);
    auto suelta = [&](const std::string& ruta) {
      QMimeData datos;
      datos.setUrls({QUrl::fromLocalFile(uf::DeRuta(ruta))});
      QDragEnterEvent entra(QPoint(20, 20), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&w, &entra);
      QVERIFY(entra.isAccepted());
      QDropEvent suelta(QPointF(20, 20), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&w, &suelta);
    };
    suelta(dir / "A.LIS");
    QCOMPARE(w.Entrada(), dir / "A.LIS");
    QCOMPARE(Modelo(w)->rowCount(), 3);
    suelta(dir / "B.LIS");
    QCOMPARE(Modelo(w)->rowCount(), 2);
    QCOMPARE(w.Recientes(), (std::vector<std::string>{dir / "B.LIS", dir / "A.LIS"}));
    auto* menu = Hijo<QMenu>(w, "mnRecientes");
    QCOMPARE(menu->actions().size(), 2);
    QVERIFY(menu->actions()[1]->text().endsWith("A.LIS"));
    menu->actions()[1]->trigger();
    QCOMPARE(w.Entrada(), dir / "A.LIS");
    QCOMPARE(Modelo(w)->rowCount(), 3);
    QCOMPARE(w.Recientes().front(), dir / "A.LIS");
    QVERIFY(d.mostradas.empty());
  }

  // No two controls of the window share an accelerator (Alt+letter).
  void AceleradoresUnicos() {
    Guion d;
    Carpeta dir;
    conv::TPrincipal w(d, dir / "Tabulor.ini");
    Arranca(w);
    std::map<QChar, QStringList> teclas;
    auto anota = [&](const QString& texto) {
      for (int i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != '&') continue;
        if (texto[i + 1] != '&') teclas[texto[i + 1].toLower()] << texto;
        ++i;
      }
    };
    for (auto* b : w.findChildren<QAbstractButton*>()) anota(b->text());
    for (auto* l : w.findChildren<QLabel*>())
      if (l->buddy()) anota(l->text());
    auto* paginas = Hijo<QTabWidget>(w, "PageControl");
    for (int i = 0; i < paginas->count(); ++i) anota(paginas->tabText(i));
    QVERIFY(teclas.count('e'));
    for (const auto& [tecla, textos] : teclas) QVERIFY2(textos.size() == 1, qPrintable(textos.join(", ")));
    QCOMPARE(teclas['e'], QStringList{"&Exportar"});
  }

  // The save dialog starts in the folder of the last export, which the settings keep.
  void CarpetaDeSalidaRecordada() {
    ConListado<Guion> v(kListado);
    auto& [d, dir, w] = v;
    std::filesystem::create_directory(dir / "hojas");
    QTRY_COMPARE(Modelo(w)->rowCount(), 3);
    d.ficheros = {dir / "hojas/una.xls", std::nullopt};
    d.respuestas.push_back(false);
    w.bnExportarClick();
    w.bnExportarClick();
    QCOMPARE(d.inicios, (std::vector<std::string>{dir.Ruta(), dir / "hojas/"}));
    QVERIFY(w.close());
    QCOMPARE(uf::LeeFichero(dir / "Tabulor.ini"),
             "[Path]\r\nPathEntrada=" + dir.Ruta() + "\r\nPathSalida=" + dir / "hojas/" + "\r\n");
  }
};

int main(int argc, char** argv) { return prueba::EjecutaPruebasVentana<HilosGuiTest>(argc, argv); }

#include "hilos_gui_test.moc"
