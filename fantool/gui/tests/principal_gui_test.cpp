// The main window: start-up, settings, loading a file, the command line and the three analyses.
// Offscreen, every box answered by a script, each test in its own temporary folder.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "fantool/analisis/mensajes.h"
#include "fantool/analisis/tests/lineas_prueba.h"
#include "fantool/gui/tests/vistrel_prueba.h"
#include "fantool/gui/uprincipal.h"
#include "shared/core/cierre.h"
#include "shared/core/fichero.h"
#include "shared/core/ini.h"
#include "shared/qt/aplicacion.h"
#include "shared/qt/texto_qt.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/prueba_util.h"
#include "shared/tests/ventana_prueba.h"

using prueba::Dat;
using prueba::Emp;
using prueba::Tct;
using prueba::Tra;

namespace {

// Reset in each init to the dialogs of the test about to run.
uf::DialogosGuion* guionActual = nullptr;

// Boxes of one kind, in order.
std::vector<std::string> Cajas(const uf::DialogosGuion& g, const std::string& tipo) {
  // Gathers, in the order shown, the texts of the boxes whose tipo matches, such as "Aviso",
  // "Error", "Pregunta", "Informacion" or "Abre".
  std::vector<std::string> r;
  for (const auto& c : g.mostradas)
    if (c.tipo == tipo) r.push_back(c.texto);
  return r;
}

// These are the five operation buttons that BotonesHabilitados checks together.
const char* const kBotones[] = {"bnAnalizar", "bnPeriodos", "bnNivelar", "bnAtrasos", "bnComprobar"};

}  // namespace

class PrincipalTest : public prueba::PruebaVentana {
  Q_OBJECT

 private:
  std::string Ini() const { return Ruta("Ondrilo.ini"); }

  // The window with its start-up steps done.
  fan::TPrincipal& Abre(std::vector<std::string> args = {}, const std::string& ini = "") {
    // After the base Abre builds the window, FormActivate runs its start-up steps, so every test
    // here starts from an activated window.
    PruebaVentana::Abre(std::move(args), ini).FormActivate();
    return *ventana_;
  }

  template <class T>
  T* Control(const char* nombre) {
    return prueba::Hijo<T>(*ventana_, nombre);
  }
  QLineEdit* Edit(const char* nombre) { return Control<QLineEdit>(nombre); }
  QToolButton* Boton(const char* nombre) { return Control<QToolButton>(nombre); }
  int Filas() { return Control<QListView>("mmFAN")->model()->rowCount(); }
  QString Fila(int i) {
    auto* m = Control<QListView>("mmFAN")->model();
    return m->data(m->index(i, 0)).toString();
  }
  // This is true only when all five buttons match si. A mixed state gives false whether si is true
  // or false.
  bool BotonesHabilitados(bool si) {
    for (const char* b : kBotones)
      if (Boton(b)->isEnabled() != si) return false;
    return true;
  }
  // setText fires the same loading as typing the whole path would.
  void Teclea(const std::string& ruta) { Edit("edEntrada")->setText(uf::DeRuta(ruta)); }

 private slots:
  void init() {
    // Prepara builds no window. Each test makes its own with Abre, or directly as in
    // primeraVezSinAjustes.
    Prepara();
    guionActual = dialogos_.get();
  }
  void cleanup() { Destruye(); }

  void primeraVezSinAjustes() {
    // The title is checked before and after FormActivate, because activation rewrites it.
    ventana_ = std::make_unique<fan::TPrincipal>(*dialogos_, Ini());
    QCOMPARE(ventana_->windowTitle(), QStringLiteral("Ondrilo        Versión 1.07"));
    ventana_->FormActivate();
    QCOMPARE(ventana_->windowTitle(), QStringLiteral("Ondrilo  Versión 1.07"));
    QCOMPARE(Control<QLabel>("lbVersion")->text(), QStringLiteral("Versión 1.07"));
    QCOMPARE(Control<QLabel>("lbAplicacion")->text(), QStringLiteral("Ondrilo"));
    QCOMPARE(Control<QTabWidget>("PageControl")->currentIndex(), 0);
    QCOMPARE(Control<QTabWidget>("PageControl")->tabText(0), QStringLiteral("&Analizar"));
    // Each accelerator once in the window: Acerca de gave up its Alt+A.
    QCOMPARE(Control<QTabWidget>("PageControl")->tabText(3), QStringLiteral("Acerca &de"));
    QVERIFY(Edit("edEntrada")->text().isEmpty());
    QVERIFY(Edit("edSalida")->text().isEmpty());
    QCOMPARE(Edit("edNombreSalida")->maxLength(), 8);
    QVERIFY(!Control<QCheckBox>("cbDebug")->isChecked());
    QVERIFY(!ventana_->Debug());
    QVERIFY(BotonesHabilitados(true));
    QCOMPARE(Filas(), 0);
    QCOMPARE(Control<QGroupBox>("gbDownload")->title(), QStringLiteral("Fichero FAN"));
    QCOMPARE(Boton("bnPeriodos")->text(), QStringLiteral("&Periodos múltiples"));
    // Opening writes no settings file. Closing writes it with both paths empty under [Path], with
    // CRLF line ends.
    QVERIFY(!uf::ExisteFichero(Ini()));
    QVERIFY(ventana_->close());
    QCOMPARE(uf::LeeFichero(Ini()), std::string("[Path]\r\nPathEntrada=\r\nPathSalida=\r\n"));
  }

  void ajustesRecordados() {
    Escribe("datos/A.FAN", {Emp("E")});
    // [PATH] and pathentrada are still read despite their case, and the unrelated section and
    // comment do not get in the way. PathEntrada names a folder, so edEntrada shows it but nothing
    // loads and the buttons stay off.
    uf::EscribeFichero(Ini(), "; nota\r\n[Otra]\r\nx=1\r\n[PATH]\r\npathentrada=" + *carpeta_ / "datos/" +
                                  "\r\nPathSalida=/salida/\r\n");
    Abre();
    QCOMPARE(Edit("edEntrada")->text(), uf::DeRuta(*carpeta_ / "datos/"));
    QCOMPARE(Edit("edSalida")->text(), QStringLiteral("/salida/"));
    QVERIFY(BotonesHabilitados(false));
    QCOMPARE(Filas(), 0);
    // A second activation reads nothing again.
    uf::EscribeFichero(Ini(), "[Path]\r\nPathSalida=/otra/\r\n");
    ventana_->FormActivate();
    QCOMPARE(Edit("edSalida")->text(), QStringLiteral("/salida/"));
  }

  void tecleandoSeCargaAlCompletarElNombre() {
    const std::string a = Escribe("A.FAN", {Emp("E", "L03"), Tra("T", "1"), "AYN", Dat("01")});
    Escribe("A.FANX", {Emp("E", "L02")});
    Abre();
    QWidget* ed = Edit("edEntrada");
    const QString ruta = uf::DeRuta(a);
    // All but the final N names no file, so nothing loads yet.
    QTest::keyClicks(ed, ruta.left(ruta.size() - 1));
    QVERIFY(BotonesHabilitados(false));
    QCOMPARE(Filas(), 0);
    // The final N completes an existing name, and the file loads at once, with no Enter.
    QTest::keyClick(ed, 'N');
    QVERIFY(BotonesHabilitados(true));
    QCOMPARE(Filas(), 4);
    QCOMPARE(Fila(1), uf::DeCp1252(Tra("T", "1")));
    // The caption takes the settlement type from the EMP line, here L03.
    QCOMPARE(Control<QGroupBox>("gbDownload")->title(), QStringLiteral("Liquidación tipo L03"));
    // One more key names A.FANX, another existing file, which replaces the list with its single
    // line and type L02.
    QTest::keyClick(ed, 'X');
    QCOMPARE(Filas(), 1);
    QCOMPARE(Control<QGroupBox>("gbDownload")->title(), QStringLiteral("Liquidación tipo L02"));
    // A name that names nothing: list emptied, buttons off, the caption stays.
    QTest::keyClick(ed, 'Y');
    QCOMPARE(Filas(), 0);
    QVERIFY(BotonesHabilitados(false));
    QCOMPARE(Control<QGroupBox>("gbDownload")->title(), QStringLiteral("Liquidación tipo L02"));
    // Enclosing quotes are not part of the name; a file without EMP shows the bare caption.
    const std::string b = Escribe("B.FAN", {Tra("T", "1")});
    // The enclosing quotes are stripped before the file is looked up.
    Edit("edEntrada")->setText("\"" + uf::DeRuta(b) + "\"");
    QCOMPARE(Filas(), 1);
    QCOMPARE(Control<QGroupBox>("gbDownload")->title(), QStringLiteral("Liquidación tipo "));
  }

  void teclaF5Examina() {
    const std::string a = Escribe("A.FAN", {Emp("E", "L03")});
    Abre();
    ventana_->show();
    QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
    ventana_->activateWindow();
    Edit("edEntrada")->setFocus();
    QTRY_VERIFY(Edit("edEntrada")->hasFocus());
    // The open dialog takes its answers from the ficheros queue. F5 in edEntrada opens it exactly
    // once.
    dialogos_->ficheros.push_back(a);
    QTest::keyClick(Edit("edEntrada"), Qt::Key_F5);
    QCOMPARE(Cajas(*dialogos_, "Abre").size(), size_t(1));
    QCOMPARE(Filas(), 1);
    QCOMPARE(ventana_->FicheroEntrada(), a);
    // Cancelling changes nothing.
    dialogos_->ficheros.push_back(std::nullopt);
    Boton("bnExaminarEntrada")->click();
    QCOMPARE(ventana_->FicheroEntrada(), a);
  }

  // Each row gives the directory on disk, the path passed on the command line, and the path
  // expected to load, relative to the folder.
  void lineaDeComandos_data() {
    QTest::addColumn<QString>("directorio");
    QTest::addColumn<QString>("argumento");
    QTest::addColumn<QString>("cargado");  // empty: nothing loaded
    // A marker such as ~1 is replaced by TE32, so FICHE~1 becomes FICHETE32. With both ~1 and ~2
    // only ~2 is replaced, and ~3 given twice is replaced twice.
    QTest::newRow("marca ~1") << "FICHETE32"
                              << "FICHE~1/A.FAN"
                              << "FICHETE32/A.FAN";
    // A lowercase extension, a path with no marker, a missing file and a name without extension
    // all load nothing.
    QTest::newRow("extension en minusculas") << "FICHETE32"
                                             << "FICHE~1/A.fan"
                                             << "";
    QTest::newRow("sin marca") << "FICHETE32"
                               << "FICHETE32/A.FAN"
                               << "";
    QTest::newRow("~1 y ~2: solo cuenta ~2") << "X~1YTE32"
                                             << "X~1Y~2/A.FAN"
                                             << "X~1YTE32/A.FAN";
    QTest::newRow("~3 dos veces") << "TE32TE32"
                                  << "~3~3/A.FAN"
                                  << "TE32TE32/A.FAN";
    QTest::newRow("no existe") << "FICHETE32"
                               << "FICHE~1/B.FAN"
                               << "";
    QTest::newRow("sin extension") << "FICHETE32"
                                   << "FICHE~1/FAN"
                                   << "";
  }
  void lineaDeComandos() {
    QFETCH(QString, directorio);
    QFETCH(QString, argumento);
    QFETCH(QString, cargado);
    // Each directory holds A.FAN, A.fan and FAN, so the lowercase and extensionless rows fail
    // because of the name, not because the file is absent.
    Escribe(uf::ARuta(directorio) + "/A.FAN", {Emp("E", "L01"), Tra("T", "1")});
    Escribe(uf::ARuta(directorio) + "/A.fan", {Emp("E", "L01"), Tra("T", "1")});
    Escribe(uf::ARuta(directorio) + "/FAN", {Emp("E", "L01"), Tra("T", "1")});
    Abre({*carpeta_ / uf::ARuta(argumento)});
    if (cargado.isEmpty()) {
      QCOMPARE(Filas(), 0);
      QVERIFY(Edit("edEntrada")->text().isEmpty());
    } else {
      QCOMPARE(Edit("edEntrada")->text(), uf::DeRuta(*carpeta_ / uf::ARuta(cargado)));
      // The two lines are the EMP and TRA lines written above.
      QCOMPARE(Filas(), 2);
    }
  }

  void abrirDesdeElEscritorio() {
    // "--abrir FICHERO" loads FICHERO as if chosen, whatever its name: no markers replaced, no
    // extension test, no split, and the window stays open.
    const std::string a = Escribe("FICHE~1/a.fan", {Emp("E", "L03"), Tra("T", "1")});
    // The path keeps its ~1 and its lowercase extension, and is loaded anyway.
    Abre({"--abrir", a});
    ventana_->show();
    QCOMPARE(Edit("edEntrada")->text(), uf::DeRuta(a));
    QCOMPARE(Filas(), 2);
    QVERIFY(BotonesHabilitados(true));
    QCOMPARE(Control<QGroupBox>("gbDownload")->title(), QStringLiteral("Liquidación tipo L03"));
    // No box at all: no error and no question.
    QVERIFY(dialogos_->mostradas.empty());
    QVERIFY(ventana_->isVisible());
    QVERIFY(ventana_->close());
    // Closing stores the loaded file's folder with a trailing separator, with its marker kept as
    // given.
    QCOMPARE(uf::ArchivoIni(Ini()).LeeTexto("Path", "PathEntrada"), *carpeta_ / "FICHE~1/");
  }

  void abrirConNombreRelativoOSinFichero() {
    const std::string a = Escribe("sub/B.FAN", {Emp("E", "L00")});
    const auto antes = std::filesystem::current_path();
    // The working directory changes so that the relative path resolves. It is restored right after
    // Abre, so later tests are not affected.
    std::filesystem::current_path(*carpeta_ / "sub");
    Abre({"--abrir", "../sub/./B.FAN"});
    std::filesystem::current_path(antes);
    QCOMPARE(Edit("edEntrada")->text(), uf::DeRuta(a));  // remembered whole, not relative
    QCOMPARE(Filas(), 1);

    // --abrir with no path, with an empty path, or with a missing file loads nothing and shows no
    // box.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--abrir"}, {"--abrir", ""}, {"--abrir", *carpeta_ / "no-existe.FAN"}}) {
      Abre(args);
      QCOMPARE(Filas(), 0);
      QVERIFY(dialogos_->mostradas.empty());
    }
  }

  void seGuardanLosAjustes() {
    const std::string a = Escribe("sub dir/A.FAN", {Emp("E")});
    // The existing [Otra] section must survive the write on close.
    uf::EscribeFichero(Ini(), "[Otra]\r\nx=1\r\n");
    Abre();
    // Only the folder is stored, with a trailing separator, and the space in "sub dir" is kept as
    // is.
    Teclea(a);
    Edit("edSalida")->setText(QStringLiteral("/tmp/salida"));
    QVERIFY(ventana_->close());
    const uf::ArchivoIni ini(Ini());
    QCOMPARE(ini.LeeTexto("Path", "PathEntrada"), *carpeta_ / "sub dir/");
    QCOMPARE(ini.LeeTexto("Path", "PathSalida"), std::string("/tmp/salida"));
    QCOMPARE(ini.LeeTexto("Otra", "x"), std::string("1"));
    // A name between quotes leaves its folder without them.
    Edit("edEntrada")->setText("\"" + uf::DeRuta(a) + "\"");
    QVERIFY(ventana_->close());
    QCOMPARE(uf::ArchivoIni(Ini()).LeeTexto("Path", "PathEntrada"), *carpeta_ / "sub dir/");
  }

  // The error box, then a question: No keeps the window open, Yes closes it without the folders.
  void ajustesQueNoSePuedenEscribir() {
    // The settings path lies in a folder that does not exist, so writing it on close fails.
    const std::string ini = *carpeta_ / "no-existe/Ondrilo.ini";
    Abre({}, ini);
    ventana_->show();
    QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
    // Answering No to the question after the error keeps the window open, and close() returns
    // false.
    dialogos_->respuestas = {false};
    QVERIFY(!ventana_->close());
    QVERIFY(ventana_->isVisible());
    const std::vector<uf::DialogosGuion::Caja> esperadas = {{"Error", "Unable to write to " + ini},
                                                            {"Pregunta", uf::kCerrarSinGuardar}};
    QCOMPARE(dialogos_->mostradas.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
      QCOMPARE(dialogos_->mostradas[i].tipo, esperadas[i].tipo);
      QCOMPARE(dialogos_->mostradas[i].texto, esperadas[i].texto);
    }
    dialogos_->mostradas.clear();
    // Answering Yes closes the window. The error and the question are shown again, and no settings
    // file is created.
    dialogos_->respuestas = {true};
    QVERIFY(ventana_->close());
    QVERIFY(!ventana_->isVisible());
    QCOMPARE(Cajas(*dialogos_, "Error"), std::vector<std::string>{"Unable to write to " + ini});
    QCOMPARE(Cajas(*dialogos_, "Pregunta").size(), size_t(1));
    QVERIFY(!uf::ExisteFichero(ini));
  }

  void analizarDAT() {
    const std::string d = Dat("01");
    const std::string sinDup = Escribe("A.FAN", {Emp("E"), Tra("T", "1"), "AYN", d});
    const std::string conDup = Escribe("B.FAN", {Emp("E"), Tra("T", "1"), "AYN", d, d});
    const std::string sinTra = Escribe("C.FAN", {Emp("E"), d, d});  // repeated, but no worker
    const std::string salida = Escribe("out/SAL.fan", {"x"});
    const std::string suma = "Estos son los registros a sumar:\r\n" + d + "\r\n" + d;
    // Each case sets the input file, the output folder and name, and the scripted answers, then
    // lists how many Aviso, Pregunta and Informacion boxes must appear.
    struct Caso {
      const char* nombre;
      std::string fichero, carpeta, nombreSalida;
      std::deque<bool> respuestas;
      size_t avisos, preguntas, informaciones;
    } casos[] = {
        {"sin duplicados", sinDup, "", "", {}, 1, 0, 0},
        {"sin trabajadores", sinTra, "", "", {}, 1, 0, 0},
        {"sin nombre de salida", conDup, *carpeta_ / "out/", "", {}, 2, 0, 0},
        {"salida nueva", conDup, *carpeta_ / "out/", "NUEVO", {}, 1, 0, 1},
        {"sobrescribir: no", conDup, *carpeta_ / "out/", "SAL", {false}, 1, 1, 0},
        {"sobrescribir: si", conDup, *carpeta_ / "out/", "SAL", {true}, 1, 1, 1},
        {"carpeta sin separador", conDup, *carpeta_ / "out", "SAL", {true}, 1, 1, 1},
    };
    for (const Caso& c : casos) {
      Abre();
      Teclea(c.fichero);
      Edit("edSalida")->setText(uf::DeRuta(c.carpeta));
      Edit("edNombreSalida")->setText(uf::DeRuta(c.nombreSalida));
      dialogos_->mostradas.clear();
      dialogos_->respuestas = c.respuestas;
      QTest::mouseClick(Boton("bnAnalizar"), Qt::LeftButton);
      const auto avisos = Cajas(*dialogos_, "Aviso");
      QVERIFY2(avisos.size() == c.avisos, c.nombre);
      QVERIFY2(Cajas(*dialogos_, "Pregunta").size() == c.preguntas, c.nombre);
      QVERIFY2(Cajas(*dialogos_, "Informacion").size() == c.informaciones, c.nombre);
      // Every scripted answer must be used up, so a question asked fewer times than scripted fails
      // the case.
      QVERIFY2(dialogos_->respuestas.empty(), c.nombre);
      if (c.avisos == 2) QCOMPARE(avisos[1], std::string(fan::kFaltaNombreSalida));
      if (c.preguntas) QCOMPARE(Cajas(*dialogos_, "Pregunta")[0], fan::PreguntaSobrescribir(salida));
      if (c.informaciones) QCOMPARE(Cajas(*dialogos_, "Informacion")[0], suma);
      QVERIFY2(uf::LeeFichero(salida) == "x\r\n", c.nombre);  // nothing is written
    }
  }

  void nivelarYPeriodos() {
    // The same lines under type L03 and type L01: Periodos accepts the first file and refuses the
    // second with kTipoNoPeriodos.
    const std::string l03 = Escribe("A.FAN", {Emp("E", "L03"), Tra("T", "1"), Dat("02"), Tct("000001")});
    const std::string l01 = Escribe("B.FAN", {Emp("E", "L01"), Tra("T", "1"), Dat("02"), Tct("000001")});
    Abre();
    Teclea(l03);
    QTest::mouseClick(Boton("bnNivelar"), Qt::LeftButton);
    QTest::mouseClick(Boton("bnPeriodos"), Qt::LeftButton);
    Teclea(l01);
    QTest::mouseClick(Boton("bnPeriodos"), Qt::LeftButton);
    // Three Aviso boxes appear in order: Nivelar's report, the Periodos output, and the L01
    // refusal.
    QCOMPARE(Cajas(*dialogos_, "Aviso"),
             (std::vector<std::string>{"\r\nEl fichero contiene 1 trabajadores\r\nEl fichero es "
                                       "correcto.\r\nNo hay trabajadores duplicados",
                                       " X          \r\n", fan::kTipoNoPeriodos}));
  }

  // An error ends the handler inside its slot and shows its text; nothing leaves click().
  void errorDeConversionEnCaja() {
    // The TCT value 00000x is not a number, so Nivelar fails while converting it.
    const std::string mal = Escribe("A.FAN", {Emp("E", "L03"), Tra("T", "1"), Tct("00000x")});
    Abre();
    Teclea(mal);
    Boton("bnNivelar")->click();
    QCOMPARE(Cajas(*dialogos_, "Error"), std::vector<std::string>{"'00000x' is not a valid integer value"});
    QCOMPARE(Cajas(*dialogos_, "Aviso").size(), size_t(0));
    // The list keeps its three lines after the error.
    QCOMPARE(Filas(), 3);
    // From the event loop, as a person's click comes, the same.
    dialogos_->mostradas.clear();
    // The zero-delay timer queues the click so that it runs from the event loop, and QTRY_COMPARE
    // waits until the box appears.
    QTimer::singleShot(0, Boton("bnNivelar"), &QToolButton::click);
    QTRY_COMPARE(Cajas(*dialogos_, "Error"),
                 std::vector<std::string>{"'00000x' is not a valid integer value"});
  }

  // A file that exists but cannot be read: the error box from inside setText, an empty list and
  // the buttons off. On the command line the split does not run and the window stays open.
  void ficheroIlegible() {
    Abre();
    Teclea(Escribe("A.FAN", {Emp("E", "L03")}));
    QCOMPARE(Filas(), 1);
    Teclea("/proc/self/mem");  // a regular file that cannot be read, even by root
    QCOMPARE(Cajas(*dialogos_, "Error"), std::vector<std::string>{"Cannot open file /proc/self/mem"});
    QCOMPARE(Filas(), 0);
    QVERIFY(BotonesHabilitados(false));

    dialogos_->mostradas.clear();
    // A TE32 folder holds A.FAN as a link to the unreadable file, so ~1/A.FAN is replaced to
    // TE32/A.FAN. The only box is the error naming that replaced path.
    std::filesystem::create_directories(*carpeta_ / "TE32");
    std::filesystem::create_symlink("/proc/self/mem", *carpeta_ / "TE32/A.FAN");
    Abre({*carpeta_ / "~1/A.FAN"});
    QCOMPARE(Cajas(*dialogos_, "Error"),
             std::vector<std::string>{"Cannot open file " + *carpeta_ / "TE32/A.FAN"});
    QCOMPARE(dialogos_->mostradas.size(), size_t(1));
    QVERIFY(BotonesHabilitados(false));
  }

  void lineasParaLasOperaciones() {
    Abre();
    Teclea(Escribe("A.FAN", {Emp("E"), Tra("T", "1")}));
    QCOMPARE(ventana_->Lineas().size(), size_t(2));
    // PonLineas replaces the list with lines held in memory, the empty one included, and leaves
    // the buttons on.
    ventana_->PonLineas(fan::ListaFAN::DesdeLineas({"informe", "", "fin"}));
    QCOMPARE(Filas(), 3);
    QCOMPARE(Fila(2), QStringLiteral("fin"));
    QVERIFY(BotonesHabilitados(true));
    Control<QCheckBox>("cbDebug")->setChecked(true);
    QVERIFY(ventana_->Debug());
  }

  void ficheroGrande() {
    std::string datos;
    // The file holds 300000 DAT lines with CRLF ends; the last row is read back to check that none
    // is lost.
    for (int i = 0; i < 300000; ++i) datos += Dat("01") + "\r\n";
    uf::EscribeFichero(*carpeta_ / "G.FAN", datos);
    Abre();
    Teclea(*carpeta_ / "G.FAN");
    QCOMPARE(Filas(), 300000);
    QCOMPARE(Fila(299999), uf::DeCp1252(Dat("01")));
  }

  // Rows share one size, which must fit the longest line, not the first one.
  void filasTanAnchasComoLaLineaMasLarga() {
    Abre();
    // The middle line is 200 characters longer than the first, which would set a too-small size
    // for every row.
    Teclea(Escribe("L.FAN", {"ETI", Dat("01") + std::string(200, 'D'), "TCT"}));
    auto* vista = Control<QListView>("mmFAN");
    const QSize tamano = vista->model()->data(vista->model()->index(0, 0), Qt::SizeHintRole).toSize();
    // Row 0's size hint is the one all rows share, and it must be at least as wide as the long row
    // 1.
    QVERIFY(tamano.width() >= QFontMetrics(vista->font()).horizontalAdvance(Fila(1)));
  }

  void dobleClicEnElLogoAbreLaDireccion() {
    Abre();
    QStringList abiertas;
    // abreDireccion is replaced so that the double click records the address instead of opening
    // it.
    ventana_->abreDireccion = [&](const QString& d) { abiertas << d; };
    QTest::mouseDClick(Control<QLabel>("Image1"), Qt::LeftButton);
    QCOMPARE(abiertas.size(), 1);
    QVERIFY(abiertas[0].startsWith("https://"));
  }
};

// Unlike the other window tests, this runner is given no locale name.
int main(int argc, char** argv) { return prueba::EjecutaPruebasVentana<PrincipalTest>(argc, argv); }

#include "principal_gui_test.moc"
