// The Tabulor window: start-up and command line, settings, loading a listing typed key by key.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "converter/gui/tests/tabulor_prueba.h"
#include "converter/gui/uprincipal.h"
#include "shared/core/cierre.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/qt/aplicacion.h"
#include "shared/qt/texto_qt.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/prueba_util.h"
#include "shared/tests/ventana_prueba.h"

namespace {

// A scripted dialog that also remembers where the file dialog started.
class Guion : public uf::DialogosGuion {
 public:
  // Start folders passed to each AbreFichero call, in call order, for comparing with the folder
  // the window should browse from.
  std::vector<std::string> carpetas;
  // Records the folder, then lets the base script's queued answer decide what the dialog returns.
  std::optional<std::string> AbreFichero(const std::string& titulo, const std::string& carpeta,
                                         const std::string& filtro) override {
    carpetas.push_back(carpeta);
    return DialogosGuion::AbreFichero(titulo, carpeta, filtro);
  }
};

// The small listing most cases load: a header, rules and a column heading around two data rows.
// Once loaded, the list holds three lines: an empty first line and the two rows.
const std::string kListado =
    "\x1B@PRN001EMPRESA DEMO          Pag.-   1\r\n"
    "-----------------------------\r\n"
    "Codigo  Nombre        Importe\r\n"
    "-----------------------------\r\n"
    "0001    P\x82REZ          12,50\r\n"
    "0002    NU\xA5"
    "EZ         100,00\r\n";

using Carpeta = prueba::CarpetaTemporal;
using namespace prueba::tabulor;

}  // namespace

// Each private slot is one QTest case, and each case builds its own window over a fresh temporary
// folder, so no case sees another's settings or files.
class PrincipalTest : public QObject {
  Q_OBJECT

  static int Filas(conv::TPrincipal& w) { return Hijo<QListView>(w, "mmFAN")->model()->rowCount(); }

 private slots:
  // Runs before every case, so no case depends on the locale of the machine running the tests.
  void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

  // Checks the layout before start-up, then checks that start-up picks the first page and fills
  // the About labels.
  void VentanaPaginasYTextos() {
    Guion d;
    Carpeta dir;
    conv::TPrincipal w(d, dir / "Tabulor.ini");
    QCOMPARE(w.windowTitle(), QString("Tabulor        Versión 1.01d"));
    QCOMPARE(w.size(), QSize(913, 587));
    auto* paginas = Hijo<QTabWidget>(w, "PageControl");
    QCOMPARE(paginas->count(), 4);
    // Names and tab texts are compared pairwise by index, so both arrays must stay in tab order.
    const char* nombres[] = {"pgPrincipal", "pgSalida", "TabSheet1", "pgAcerca"};
    const QString titulos[] = {"E&xportar", "Entrada", "SQL", "&Acerca de"};  // Alt+E is the button's
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(paginas->widget(i)->objectName(), QString(nombres[i]));
      QCOMPARE(paginas->tabText(i), titulos[i]);
    }
    QCOMPARE(Hijo<QGroupBox>(w, "gbDownload")->title(), QString("Datos"));
    QCOMPARE(Hijo<QGroupBox>(w, "GroupBox1")->title(), QString("Datos de Entrada"));
    QCOMPARE(Hijo<QGroupBox>(w, "GroupBox2")->title(), QString("Instrucción SQL"));
    QVERIFY(!Hijo<QPushButton>(w, "bnExportar")->isEnabled());
    QVERIFY(Hijo<QListView>(w, "mmFAN")->font().fixedPitch());
    // The About page is chosen before showing the window, so a return to index 0 proves that
    // start-up moved it.
    paginas->setCurrentIndex(3);
    Arranca(w);
    QCOMPARE(paginas->currentIndex(), 0);
    QCOMPARE(Hijo<QLabel>(w, "lbVersion")->text(), QString("Versión 1.01d"));
    QCOMPARE(Hijo<QLabel>(w, "lbAplicacion")->text(), QString("Tabulor"));
    // Later activations repeat nothing.
    paginas->setCurrentIndex(3);
    w.FormActivate();
    QCOMPARE(paginas->currentIndex(), 3);
  }

  // With no argument the settings are read, and nothing is loaded.
  void SinArgumentoLeeLaCarpetaDeLosAjustes() {
    Guion d;
    Carpeta dir;
    uf::EscribeFichero(dir / "Tabulor.ini",
                       "[Path]\r\nPathEntrada=" + dir.Ruta() + "\r\nPathSalida=/salida/\r\n");
    conv::TPrincipal w(d, dir / "Tabulor.ini");
    Arranca(w);
    // The box holds the folder from PathEntrada; a folder is no file, so the list stays empty and
    // export stays disabled.
    QCOMPARE(w.Entrada(), dir.Ruta());
    QCOMPARE(Filas(w), 0);
    QVERIFY(!Hijo<QPushButton>(w, "bnExportar")->isEnabled());
    // The browse dialog starts there (F5 in the box).
    d.ficheros.push_back(std::nullopt);
    QTest::keyClick(Hijo<QLineEdit>(w, "edEntrada"), Qt::Key_F5);
    QCOMPARE(d.carpetas, std::vector<std::string>{dir.Ruta()});
    // Choosing a file loads it.
    uf::EscribeFichero(dir / "A.LST", kListado);
    // This time the dialog answers with the written file, which the window loads as three lines.
    d.ficheros.push_back(dir / "A.LST");
    QTest::keyClick(Hijo<QLineEdit>(w, "edEntrada"), Qt::Key_F5);
    QCOMPARE(Filas(w), 3);
    QVERIFY(w.close());
    // Closing writes the settings back, and they come out exactly as they were read.
    const std::string ini = uf::LeeFichero(dir / "Tabulor.ini");
    QCOMPARE(ini, "[Path]\r\nPathEntrada=" + dir.Ruta() + "\r\nPathSalida=/salida/\r\n");
  }

  // With an argument, the file is loaded at start-up and the settings file is never read, so its
  // PathEntrada of /otra/ is not used.
  void ConArgumentoCargaYNoLeeLosAjustes() {
    Guion d;
    Carpeta dir;
    uf::EscribeFichero(dir / "Tabulor.ini", "[Path]\r\nPathEntrada=/otra/\r\nPathSalida=/salida/\r\n");
    uf::EscribeFichero(dir / "VENTAS.LST", kListado);
    conv::TPrincipal w(d, dir / "Tabulor.ini", {dir / "VENTAS.LST"});
    Arranca(w);
    QCOMPARE(w.Entrada(), dir / "VENTAS.LST");
    QCOMPARE(Filas(w), 3);
    // Loading writes the cleaned lines beside the listing, with .txt added to its name: an empty
    // line, then the two data rows, with the header lines gone.
    QCOMPARE(uf::LeeFichero(dir / "VENTAS.LST.txt"),
             std::string("\r\n0001    P\x82REZ          12,50\r\n0002    NU\xA5"
                         "EZ         100,00\r\n"));
    // Shown converted from CP850; the first, empty line included.
    auto* modelo = Hijo<QListView>(w, "mmFAN")->model();
    QCOMPARE(modelo->index(0, 0).data().toString(), QString());
    QCOMPARE(modelo->index(1, 0).data().toString(), QString("0001    PéREZ          12,50"));
    QCOMPARE(modelo->index(2, 0).data().toString(), QString("0002    NUÑEZ         100,00"));
    QVERIFY(w.close());
    // On close, PathEntrada is the loaded file's folder and PathSalida comes out empty, because
    // the old settings were never read.
    QCOMPARE(uf::LeeFichero(dir / "Tabulor.ini"),
             "[Path]\r\nPathEntrada=" + dir.Ruta() + "\r\nPathSalida=\r\n");
  }

  // A bare name is looked up in the current folder, so that folder must be set before
  // construction.
  void NombreSueltoSeCargaDeLaCarpetaActual() {
    Guion d;
    Carpeta dir;
    uf::EscribeFichero(dir / "MAYO.LIS", kListado);
    const auto antes = std::filesystem::current_path();
    // The argument is resolved inside Arranca, so the old folder is restored only after it.
    std::filesystem::current_path(dir.Ruta());
    conv::TPrincipal w(d, dir / "Tabulor.ini", {"MAYO.LIS"});
    Arranca(w);
    std::filesystem::current_path(antes);
    // The bare name has become the current folder plus the name.
    QCOMPARE(w.Entrada(), dir / "MAYO.LIS");
    QCOMPARE(Filas(w), 3);
    QVERIFY(uf::ExisteFichero(dir / "MAYO.LIS.txt"));
  }

  // An argument naming no file leaves the box and list empty and shows no box; the settings are
  // not read either, so /otra/ does not reach the input.
  void ArgumentoInexistenteNoHaceNada() {
    Guion d;
    Carpeta dir;
    uf::EscribeFichero(dir / "Tabulor.ini", "[Path]\r\nPathEntrada=/otra/\r\n");
    conv::TPrincipal w(d, dir / "Tabulor.ini", {dir / "NO.LST"});
    Arranca(w);
    QCOMPARE(w.Entrada(), std::string());
    QCOMPARE(Filas(w), 0);
    QVERIFY(d.mostradas.empty());
  }

  // The name is typed one key at a time, so every prefix triggers a change, and only the complete
  // name is a file.
  void NombreTecleadoLetraALetra() {
    Guion d;
    Carpeta dir;
    uf::EscribeFichero(dir / "A.LST", kListado);
    uf::EscribeFichero(dir / "VENTAS.LST", kListado + "0003    OTRO            1,00\r\n");
    // A.LST is loaded first, so the later emptying shows as a drop from three lines to zero.
    conv::TPrincipal w(d, dir / "Tabulor.ini", {dir / "A.LST"});
    Arranca(w);
    QCOMPARE(Filas(w), 3);
    // The folder is put in first (a folder is no file): only names inside the fresh folder are
    // met while typing, whatever else lies around in the system's temporary folder.
    auto* ed = Hijo<QLineEdit>(w, "edEntrada");
    ed->setText(uf::DeRuta(dir.Ruta()));
    // A folder is no file, so the list empties and A.LST is no longer shown.
    QCOMPARE(Filas(w), 0);
    const std::string nombre = "VENTAS.LST";
    for (size_t i = 0; i < nombre.size(); ++i) {
      QTest::keyClick(ed, nombre[i]);
      // Each key appends to the box, so Entrada is the folder plus the letters typed so far.
      QCOMPARE(w.Entrada(), dir / nombre.substr(0, i + 1));
      if (i + 1 < nombre.size()) {
        QCOMPARE(Filas(w), 0);
        QVERIFY(!Hijo<QPushButton>(w, "bnExportar")->isEnabled());
      }
    }
    // VENTAS.LST has one row more than kListado, so four lines show: the empty line and three
    // rows.
    QCOMPARE(Filas(w), 4);
    QVERIFY(uf::ExisteFichero(dir / "VENTAS.LST.txt"));
    // Prefixes that name no file are not errors: no box appeared while typing.
    QVERIFY(d.mostradas.empty());
  }

  void ListadoIlegibleDejaLaVentanaComoEstaba() {
    // Starts with A.LST loaded and three lines shown.
    ConListado<Guion> v(kListado, "A.LST");
    auto& [d, dir, w] = v;
    // A regular file that exists but cannot be read, even by root: the error box, from inside
    // setText's slot.
    w.PonEntrada("/proc/self/mem");
    // Exactly one box appears, an error that names the file, and the list keeps A.LST's three
    // lines.
    QCOMPARE(d.mostradas.size(), size_t(1));
    QCOMPARE(d.mostradas[0].tipo, std::string("Error"));
    QCOMPARE(d.mostradas[0].texto, std::string("Cannot open file /proc/self/mem"));
    QCOMPARE(Filas(w), 3);
  }

  // The error box, then a question: No keeps the window open, Yes closes it without the folders.
  void AjustesQueNoSePuedenEscribir() {
    Guion d;
    Carpeta dir;
    // The settings file lies in a folder that does not exist, so writing it on close fails.
    conv::TPrincipal w(d, dir / "no-existe/Tabulor.ini");
    Arranca(w);
    // The same window is closed twice, first answered No, then Yes, and each attempt must show the
    // same two boxes.
    for (const bool si : {false, true}) {
      d.mostradas.clear();
      // One scripted answer, for the question box.
      d.respuestas = {si};
      // close() returns false for No and the window stays visible; for Yes it returns true and the
      // window is hidden.
      QCOMPARE(w.close(), si);
      QCOMPARE(w.isVisible(), !si);
      QCOMPARE(d.mostradas.size(), size_t(2));
      QCOMPARE(d.mostradas[0].tipo, std::string("Error"));
      QCOMPARE(d.mostradas[0].texto, "Unable to write to " + dir / "no-existe/Tabulor.ini");
      QCOMPARE(d.mostradas[1].tipo, std::string("Pregunta"));
      QCOMPARE(d.mostradas[1].texto, std::string(uf::kCerrarSinGuardar));
    }
    // Neither attempt created the settings file.
    QVERIFY(!uf::ExisteFichero(dir / "no-existe/Tabulor.ini"));
  }

  void FicheroLimpioQueNoSePuedeEscribirDejaLaListaVisible() {
    Guion d;
    Carpeta dir;
    uf::EscribeFichero(dir / "A.LST", kListado);
    std::filesystem::create_directory(dir / "A.LST.txt");  // a folder in the cleaned file's place
    conv::TPrincipal w(d, dir / "Tabulor.ini");
    Arranca(w);
    // Typed like a user: the error shows in the error box from inside the slot.
    Hijo<QLineEdit>(w, "edEntrada")->setText(uf::DeRuta(dir.Ruta()));
    // Typing the name loads A.LST, and the list shows it even though writing the cleaned file
    // fails.
    QTest::keyClicks(Hijo<QLineEdit>(w, "edEntrada"), "A.LST");
    QCOMPARE(Filas(w), 3);
    QCOMPARE(d.mostradas.size(), size_t(1));
    // The single box names the cleaned file that could not be created.
    QCOMPARE(d.mostradas[0].texto, "Cannot create file " + dir / "A.LST.txt");
  }
};

int main(int argc, char** argv) { return prueba::EjecutaPruebasVentana<PrincipalTest>(argc, argv); }

#include "principal_test.moc"
