// The Tabulor window after a load: the schema, the grid over the query, the SQL page and the export.
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "converter/gui/tests/tabulor_prueba.h"
#include "converter/gui/uprincipal.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/qt/aplicacion.h"
#include "shared/qt/texto_qt.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/prueba_util.h"
#include "shared/tests/ventana_prueba.h"

namespace {

const std::string kListado =
    "\x1B@PRN001EMPRESA DEMO             Pag.-   1\r\n"
    "------------------------------------\r\n"
    "Codigo  Nombre           Importe  Uds\r\n"
    "------------------------------------\r\n"
    "0001    P\x90REZ, \"A\"       12,50    3\r\n"
    "0002    NU\xA5"
    "EZ;X         100,00     \r\n";

using Carpeta = prueba::CarpetaTemporal;
using namespace prueba::tabulor;

}  // namespace

class ConsultaGuiTest : public QObject {
  Q_OBJECT

  static QString Titulo(conv::TPrincipal& w, int c) {
    return Hijo<QTableView>(w, "grRejilla")->model()->headerData(c, Qt::Horizontal).toString();
  }
  static int Filas(conv::TPrincipal& w) { return Hijo<QTableView>(w, "grRejilla")->model()->rowCount(); }
  static int Columnas(conv::TPrincipal& w) {
    return Hijo<QTableView>(w, "grRejilla")->model()->columnCount();
  }

  // Runs the SQL page's statement by clicking its button, as a user does: an error shows in the
  // window's error box, from inside the slot.
  static void EjecutaSQL(conv::TPrincipal& w, uf::DialogosGuion&, const QString& sql) {
    Hijo<QTabWidget>(w, "PageControl")->setCurrentWidget(Hijo<QWidget>(w, "TabSheet1"));
    Hijo<QPlainTextEdit>(w, "mmSQL")->setPlainText(sql);
    QTest::mouseClick(Hijo<QToolButton>(w, "bnSQL"), Qt::LeftButton);
  }

 private slots:
  void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

  void CargaEsquemaYRejilla() {
    ConListado<> v(kListado);
    auto& [d, dir, w] = v;
    QTRY_COMPARE(Filas(w), 2);
    QVERIFY(uf::LeeFichero(dir / "Schema.ini").starts_with("[MAYO.LIS.txt]\r\nFormat=FixedLength\r\n"));
    QCOMPARE(Columnas(w), 4);
    QCOMPARE(Titulo(w, 1), QString("Nombre"));
    QCOMPARE(Celda(w, 0, 1), QString("PÉREZ, \"A\""));
    QCOMPARE(Celda(w, 0, 2), QString("12,50"));  // the locale's decimal comma, the listing's decimals
    QCOMPARE(Celda(w, 1, 1), QString("NUÑEZ;X"));
    QCOMPARE(Celda(w, 1, 3), QString());  // NULL
    QCOMPARE(Hijo<QTableView>(w, "grRejilla")->model()->headerData(1, Qt::Vertical).toInt(), 2);
    QCOMPARE(Hijo<QLabel>(w, "lbPie")->text(), QString("2 filas"));
    QCOMPARE(Hijo<QPlainTextEdit>(w, "mmSQL")->toPlainText(), QString("SELECT * FROM [MAYO.LIS.txt]"));
    QVERIFY(Hijo<QPushButton>(w, "bnExportar")->isEnabled());
    QCOMPARE(Hijo<QTableView>(w, "grRejilla")->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QVERIFY(Hijo<QTableView>(w, "grRejilla")->wordWrap());  // long text wraps inside its cell
    QVERIFY(d.mostradas.empty());

    // With a point locale the grid shows points; nothing process-wide was changed by the load.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(Celda(w, 0, 2), QString("12.50"));
  }

  // "Schema.ini" cannot be written: its error, and what the last load left stays as it was.
  void EsquemaQueNoSePuedeEscribir() {
    ConListado<> v(kListado);
    auto& [d, dir, w] = v;
    std::filesystem::create_directory(dir / "otra");
    std::filesystem::create_directory(dir / "otra/Schema.ini");  // a folder in its place
    uf::EscribeFichero(dir / "otra/B.LIS", kListado);
    QTRY_COMPARE(Filas(w), 2);
    // From the event loop, as a chosen file is: the error reaches the error box.
    QMetaObject::invokeMethod(
        &w, [&] { w.PonEntrada(dir / "otra/B.LIS"); }, Qt::QueuedConnection);
    QTRY_COMPARE(d.mostradas.size(), size_t(1));
    QCOMPARE(d.mostradas[0].texto, "Unable to write to " + dir / "otra/Schema.ini");
    QCOMPARE(Hijo<QPlainTextEdit>(w, "mmSQL")->toPlainText(), QString("SELECT * FROM [MAYO.LIS.txt]"));
    QVERIFY(Hijo<QPushButton>(w, "bnExportar")->isEnabled());
  }

  // A listing whose name no bare table name can spell loads into the grid; thousands points are
  // read, and values that still are no numbers are counted beside the row count.
  void NombreRaroYValoresNoNumericos() {
    uf::DialogosGuion d;
    Carpeta dir;
    std::string listado = kListado;
    listado += "0003    X                5.853,77 1.5\r\n";
    uf::EscribeFichero(dir / "MAYO 2024-#1.LIS", listado);
    conv::TPrincipal w(d, dir / "Tabulor.ini", {dir / "MAYO 2024-#1.LIS"});
    Arranca(w);
    QTRY_COMPARE(Filas(w), 3);
    QCOMPARE(Celda(w, 2, 2), QString("5.853,77"));
    QCOMPARE(Celda(w, 2, 3), QString());
    QCOMPARE(Hijo<QLabel>(w, "lbPie")->text(), QString("3 filas"));
    QCOMPARE(Hijo<QLabel>(w, "lbNoNumericos")->text(), QString("Uds: 1 valor no numérico"));
    QCOMPARE(Hijo<QPlainTextEdit>(w, "mmSQL")->toPlainText(),
             QString("SELECT * FROM [MAYO 2024-#1.LIS.txt]"));
    QVERIFY(d.mostradas.empty());

    // A name "Schema.ini" cannot hold: a clear error, and the file is left as it was.
    const std::string esquema = uf::LeeFichero(dir / "Schema.ini");
    uf::EscribeFichero(dir / "A]B.LIS", kListado);
    w.PonEntrada(dir / "A]B.LIS");
    QTRY_COMPARE(d.mostradas.size(), size_t(1));
    QCOMPARE(d.mostradas[0].tipo, std::string("Error"));
    QVERIFY(d.mostradas[0].texto.starts_with("No se puede describir el fichero \"A]B.LIS.txt\""));
    QCOMPARE(uf::LeeFichero(dir / "Schema.ini"), esquema);
  }

  void SqlAntesDeCargarPideUnListado() {
    uf::DialogosGuion d;
    Carpeta dir;
    conv::TPrincipal w(d, dir / "Tabulor.ini");
    Arranca(w);
    w.bnSQLClick();
    QCOMPARE(d.mostradas.size(), size_t(1));
    QCOMPARE(d.mostradas[0].tipo, std::string("Informacion"));
    QVERIFY(d.mostradas[0].texto.starts_with("Cargue primero un listado"));
    QCOMPARE(Columnas(w), 0);
  }

  void PaginaSQL() {
    ConListado<> v(kListado);
    auto& [d, dir, w] = v;
    QTRY_COMPARE(Filas(w), 2);
    auto* paginas = Hijo<QTabWidget>(w, "PageControl");

    EjecutaSQL(w, d, "SELECT Nombre, Importe * 2 AS Doble\nFROM [MAYO.LIS.txt]\nWHERE Importe > 50");
    QVERIFY(d.mostradas.empty());
    QCOMPARE(paginas->currentWidget(), Hijo<QWidget>(w, "pgPrincipal"));
    QCOMPARE(Columnas(w), 2);
    QCOMPARE(Filas(w), 1);
    QCOMPARE(Titulo(w, 1), QString("Doble"));
    QCOMPARE(Celda(w, 0, 1), QString("200"));
    QCOMPARE(Hijo<QLabel>(w, "lbPie")->text(), QString("1 fila"));

    // A failing statement: its text in the error box, the query closed, the grid empty, the page
    // "SQL" still in view.
    EjecutaSQL(w, d, "SELECT nada FROM MAYO#LIS#txt");
    QCOMPARE(d.mostradas.size(), size_t(1));
    QCOMPARE(d.mostradas[0].tipo, std::string("Error"));
    QCOMPARE(d.mostradas[0].texto, std::string("no such column: nada"));
    QCOMPARE(Columnas(w), 0);
    QCOMPARE(Filas(w), 0);
    QCOMPARE(paginas->currentWidget(), Hijo<QWidget>(w, "TabSheet1"));

    d.mostradas.clear();
    EjecutaSQL(w, d, "DROP TABLE MAYO#LIS#txt");
    QCOMPARE(d.mostradas.size(), size_t(1));
    QCOMPARE(
        d.mostradas[0].texto,
        std::string("Solo se admiten consultas (SELECT): Tabulor no modifica los datos ni crea tablas."));
  }

  void Exporta() {
    ConListado<> v(kListado);
    auto& [d, dir, w] = v;
    std::vector<QString> abiertas;
    w.abreDireccion = [&](const QString& u) { abiertas.push_back(u); };
    QTRY_COMPARE(Filas(w), 2);
    const QChar decimal = QLocale().decimalPoint().front();

    // Cancelled: nothing happens.
    d.ficheros.push_back(std::nullopt);
    w.bnExportarClick();
    QCOMPARE(d.mostradas.size(), size_t(1));
    QVERIFY(!std::filesystem::exists(dir / "salida.xls"));

    // A name without extension gets ".xls"; Yes opens the file with the desktop's program.
    d.mostradas.clear();
    d.ficheros.push_back(dir / "salida");
    d.respuestas.push_back(true);
    w.bnExportarClick();
    QCOMPARE(d.mostradas.size(), size_t(2));
    QCOMPARE(d.mostradas[0].tipo, std::string("Guarda"));
    QCOMPARE(d.mostradas[1].tipo, std::string("Pregunta"));
    QCOMPARE(d.mostradas[1].texto, "El fichero ha sido creado correctamente:\r\n" + dir / "salida.xls" +
                                       "\r\n\xBF Desea abrirlo ahora ?");
    const std::string hoja = uf::LeeFichero(dir / "salida.xls");
    QVERIFY(hoja.starts_with("ID;PCALCOOO32\r\nC;Y1;X1;K\"Codigo\"\r\n"));
    QVERIFY(hoja.find("C;Y2;X2;K\"P\xC9REZ, \"A\"\"\r\nC;Y2;X3;K12.5\r\n") != std::string::npos);
    QVERIFY(hoja.find("C;Y3;X2;K\"NU\xD1"
                      "EZ;;X\"\r\n") != std::string::npos);
    QVERIFY(hoja.ends_with("E\r\n"));
    QCOMPARE(abiertas.size(), size_t(1));
    QCOMPARE(abiertas[0], QUrl::fromLocalFile(uf::DeRuta(dir / "salida.xls")).toString());

    // After a statement of the page "SQL", the export saves its result; No opens nothing, and the
    // same name is replaced without a question of ours.
    EjecutaSQL(w, d, "SELECT Codigo FROM MAYO#LIS#txt WHERE Codigo = 2");
    d.mostradas.clear();
    d.ficheros.push_back(dir / "salida.xls");
    d.respuestas.push_back(false);
    w.bnExportarClick();
    QCOMPARE(d.mostradas.size(), size_t(2));
    QCOMPARE(uf::LeeFichero(dir / "salida.xls"),
             std::string("ID;PCALCOOO32\r\nC;Y1;X1;K\"Codigo\"\r\nC;Y2;X1;K2\r\nE\r\n"));
    QCOMPARE(abiertas.size(), size_t(1));
    QCOMPARE(Filas(w), 1);  // the grid keeps its result

    // A file that cannot be created: the error box from inside the button's slot, no question.
    d.mostradas.clear();
    d.ficheros.push_back(dir / "no/x.xls");
    Hijo<QPushButton>(w, "bnExportar")->click();
    QCOMPARE(d.mostradas.size(), size_t(2));
    QCOMPARE(d.mostradas[0].tipo, std::string("Guarda"));
    QCOMPARE(d.mostradas[1].tipo, std::string("Error"));
    QCOMPARE(d.mostradas[1].texto.substr(0, 19), std::string("Cannot create file "));
    QCOMPARE(QLocale().decimalPoint().front(), decimal);  // no separator was changed
  }

  void RejillaPerezosaConMuchasFilas() {
    uf::DialogosGuion d;
    Carpeta dir;
    std::string listado = kListado;
    for (int i = 0; i < 200000; ++i) listado += "0003    GOMEZ             1,25    7\r\n";
    uf::EscribeFichero(dir / "GRANDE.LIS", listado);
    conv::TPrincipal w(d, dir / "Tabulor.ini", {dir / "GRANDE.LIS"});
    Arranca(w);
    QTRY_COMPARE(Filas(w), 200002);
    QCOMPARE(Hijo<QLabel>(w, "lbPie")->text(), QString("200.002 filas"));
    auto* rejilla = Hijo<QTableView>(w, "grRejilla");
    rejilla->scrollToBottom();
    QCOMPARE(Celda(w, 200001, 2), QString("1,25"));
    QCOMPARE(Celda(w, 1, 1), QString("NUÑEZ;X"));
    QVERIFY(d.mostradas.empty());
  }
};

int main(int argc, char** argv) { return prueba::EjecutaPruebasVentana<ConsultaGuiTest>(argc, argv); }

#include "consulta_gui_test.moc"
