// Split arrears in the main window: the command-line run (load, split, close, settings saved) and
// the button, every box answered by a script. Offscreen, each test in its own temporary folder.
#include <QListView>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "fantool/atrasos/tests/lineas_prueba.h"
#include "fantool/gui/tests/vistrel_prueba.h"
#include "fantool/gui/uprincipal.h"
#include "shared/core/fichero.h"
#include "shared/core/ini.h"
#include "shared/qt/aplicacion.h"
#include "shared/qt/texto_qt.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/prueba_util.h"
#include "shared/tests/ventana_prueba.h"

using namespace fan::prueba;

namespace {

// Start of the information box text for a 2011 settlement that covers both half-years; the box
// then lists the two written paths, each on its own CRLF line.
const std::string kCierre2011 =
    "En esta liquidacion\r\nconviven los periodos de\r\n ene-jun 2011\r\n jul-dic 2011\r\nSe han generado "
    "dos "
    "ficheros FAN:";
// Windows-1252 bytes, as the boxes receive them; the warning shown for a settlement of the wrong
// type.
const std::string kTextoTipo =
    "La liquidaci\xF3n debe de ser del tipo L03 \xF3 del tipo L02\r\npara poder analizar los atrasos del "
    "2011.";
// The warning shown when the arrears year is neither of the two that can be split.
const std::string kTextoAnio =
    "Esta liquidaci\xF3n de atrasos\r\nno es ni del a\xF1o 2008 ni del a\xF1o 2011.";

// Header (Emp with the year, "0112" and the type), Rzs, Tra and Ayn, then one Dat and one Edl per
// month, then Tct. With two months that makes 4 + 2×2 + 1 = 9 lines, which is the list size the
// tests expect.
std::vector<std::string> Liquidacion(std::string_view anio, std::string_view tipo,
                                     std::initializer_list<const char*> meses) {
  std::vector<std::string> l = {Emp(anio, "0112", tipo), Rzs("01"), Tra("T1"), Ayn()};
  for (const char* m : meses) {
    l.push_back(Dat(m, "401"));
    l.push_back(Edl("BA00", "0100000"));
  }
  l.push_back(Tct());
  return l;
}

}  // namespace

class AtrasosTest : public prueba::PruebaVentana {
  Q_OBJECT

 private:
  // Set by init to the folder's Ondrilo.ini; a test may point it elsewhere before calling Abre.
  std::string ini_;  // the settings file
  std::string Ini() const { return ini_; }
  // The window as the program opens it: shown, the start-up work done on its first activation.
  void Abre(std::vector<std::string> args = {}) { PruebaVentana::Abre(std::move(args), Ini()).show(); }
  // Waits for the title, which marks the end of start-up, before setting the input; otherwise
  // start-up could overwrite the input box from the settings.
  void Carga(const std::string& ruta) {
    Abre();
    QTRY_COMPARE(ventana_->windowTitle(), QStringLiteral("Ondrilo  Versión 1.07"));  // start-up done
    ventana_->PonEntrada(ruta);
    QCOMPARE(ventana_->FicheroEntrada(), ruta);
  }
  void Pulsa() {
    QToolButton* b = ventana_->findChild<QToolButton*>("bnAtrasos");
    // A disabled button would ignore the click, so the test fails here instead of later on missing
    // boxes.
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);  // as a person clicks: the slot shows its errors
  }
  std::vector<std::string> Cajas() const {
    std::vector<std::string> r;
    // One "tipo: texto" entry per box shown, in the order shown.
    for (const auto& c : dialogos_->mostradas) r.push_back(c.tipo + ": " + c.texto);
    return r;
  }
  // Relative to the test's temporary folder.
  bool Existe(const std::string& nombre) const { return uf::ExisteFichero(*carpeta_ / nombre); }

 private slots:
  void init() {
    Prepara();
    ini_ = Ruta("Ondrilo.ini");
  }
  void cleanup() { Destruye(); }

  // The file is given through the short form "FICHE~1", yet FicheroEntrada must equal the long
  // path written. Outputs 98CDEFGH and 99CDEFGH take the input's name with its first two
  // characters replaced.
  void lineaDeComandosDivideYCierra() {
    const std::string fan = Escribe("FICHETE32/ABCDEFGH.FAN", Liquidacion("2011", "L03", {"03", "09"}));
    Abre({*carpeta_ / "FICHE~1/ABCDEFGH.FAN"});
    // A command-line run closes the window itself once the work is done.
    QTRY_VERIFY(!ventana_->isVisible());
    QCOMPARE(ventana_->FicheroEntrada(), fan);
    QCOMPARE(ventana_->Lineas().size(), size_t{9});
    QVERIFY(Existe("FICHETE32/98CDEFGH.FAN"));
    QVERIFY(Existe("FICHETE32/99CDEFGH.FAN"));
    QVERIFY(dialogos_->mostradas.empty());  // the calling application only waits for the window to close
    // The settings keep the input's folder with a trailing separator.
    QCOMPARE(uf::ArchivoIni(Ini()).LeeTexto("Path", "PathEntrada"), *carpeta_ / "FICHETE32/");
  }

  // Settings that cannot be written: the error box, and the window closes without a question,
  // since the calling application waits for it.
  void lineaDeComandosCierraSinAjustes() {
    Escribe("FICHETE32/ABCDEFGH.FAN", Liquidacion("2011", "L03", {"03", "09"}));
    // This folder does not exist, so writing the settings fails.
    ini_ = *carpeta_ / "no-existe/Ondrilo.ini";
    Abre({*carpeta_ / "FICHE~1/ABCDEFGH.FAN"});
    QTRY_VERIFY(!ventana_->isVisible());
    QCOMPARE(Cajas(), std::vector<std::string>{"Error: Unable to write to " + ini_});
    // The split files are written even though saving the settings fails.
    QVERIFY(Existe("FICHETE32/98CDEFGH.FAN"));
    QVERIFY(Existe("FICHETE32/99CDEFGH.FAN"));
  }

  void lineaDeComandosMuestraLasNegativas_data() {
    QTest::addColumn<QString>("anio");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("aviso");  // empty: nothing shown
    // Type L01 and year 2009 each give a warning. Months 03 and 04 fall in one half-year, so that
    // run splits nothing and shows nothing.
    QTest::newRow("tipo") << "2011"
                          << "L01" << uf::DeCp1252(kTextoTipo);
    QTest::newRow("anio") << "2009"
                          << "L03" << uf::DeCp1252(kTextoAnio);
    QTest::newRow("un semestre") << "2011"
                                 << "L03"
                                 << "";
  }
  void lineaDeComandosMuestraLasNegativas() {
    QFETCH(QString, anio);
    QFETCH(QString, tipo);
    QFETCH(QString, aviso);
    const bool unSemestre = aviso.isEmpty();
    Escribe("TE32/ABCDEFGH.FAN",
            Liquidacion(uf::ARuta(anio), uf::ARuta(tipo), {"03", unSemestre ? "04" : "09"}));
    Abre({*carpeta_ / "~1/ABCDEFGH.FAN"});
    QTRY_VERIFY(!ventana_->isVisible());
    if (unSemestre)
      QVERIFY(dialogos_->mostradas.empty());
    else
      QCOMPARE(Cajas(), std::vector<std::string>{"Aviso: " + uf::ACp1252(aviso)});
    // No row writes an output file, yet each still saves the settings with the folder.
    QVERIFY(!Existe("TE32/98CDEFGH.FAN"));
    QVERIFY(!Existe("TE32/99CDEFGH.FAN"));
    QCOMPARE(uf::ArchivoIni(Ini()).LeeTexto("Path", "PathEntrada"), *carpeta_ / "TE32/");
  }

  // An error ends the split: it is shown, nothing is written and the window stays open.
  void lineaDeComandosConError() {
    std::vector<std::string> lineas = Liquidacion("2011", "L03", {"03", "09"});
    // A trailing Edt whose value is not a number makes the split fail.
    lineas.push_back(Edt("CAXX"));
    Escribe("TE32/ABCDEFGH.FAN", lineas);
    Abre({*carpeta_ / "~2/ABCDEFGH.FAN"});
    // Waits for the box rather than for the window to close, because after an error the window
    // stays open.
    QTRY_VERIFY(!dialogos_->mostradas.empty());
    QCOMPARE(Cajas(), std::vector<std::string>{"Error: 'XX' is not a valid integer value"});
    QVERIFY(ventana_->isVisible());
    QVERIFY(!Existe("TE32/98CDEFGH.FAN"));
    // No settings file is written after an error.
    QVERIFY(!Existe("Ondrilo.ini"));
  }

  void botonDivideEInforma() {
    const std::string fan = Escribe("datos/ABCDEFGH.FAN", Liquidacion("2011", "L03", {"03", "09"}));
    Carga(fan);
    Pulsa();
    QCOMPARE(Cajas(), std::vector<std::string>{"Informacion: " + kCierre2011 + "\r\n" +
                                               *carpeta_ / "datos/98CDEFGH.FAN\r\n" +
                                               *carpeta_ / "datos/99CDEFGH.FAN"});
    QVERIFY(Existe("datos/98CDEFGH.FAN"));
    QVERIFY(Existe("datos/99CDEFGH.FAN"));
    QVERIFY(ventana_->isVisible());
    // Splitting from the button writes files but leaves the loaded list as it was.
    QCOMPARE(ventana_->Lineas().size(), size_t{9});  // the loaded list is not touched
  }

  void botonNegativas() {
    const struct {
      const char* nombre;
      std::string fichero;
      std::vector<std::string> lineas;
      std::string aviso;  // empty: nothing shown
    } casos[] = {
        {"type", "A/ABCDEFGH.FAN", Liquidacion("2011", "l03", {"03", "09"}), kTextoTipo},
        {"year", "B/ABCDEFGH.FAN", Liquidacion("2010", "L02", {"03", "09"}), kTextoAnio},
        {"one half-year", "C/ABCDEFGH.FAN", Liquidacion("2008", "L02", {"01", "06"}), ""},
        {"input overwritten", "D/98CDEFGH.FAN", Liquidacion("2008", "L02", {"01", "07"}),
         "El fichero de resultado\r\n" + *carpeta_ / "D/98CDEFGH.FAN" +
             "\r\nes el fichero original, que quedar\xED"
             "a sustituido.\r\nNo se ha generado ning\xFAn fichero."},
    };
    for (const auto& c : casos) {
      const std::string fan = Escribe(c.fichero, c.lineas);
      Carga(fan);
      Pulsa();
      const std::vector<std::string> esperadas =
          c.aviso.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Aviso: " + c.aviso};
      QVERIFY2(Cajas() == esperadas, c.nombre);
      // A single entry in the folder shows that no output was written beside the input.
      QVERIFY2(std::distance(std::filesystem::directory_iterator(uf::CarpetaDe(fan)), {}) == 1, c.nombre);
      // Cleared so each case compares only its own boxes.
      dialogos_->mostradas.clear();
    }
  }

  void botonConError() {
    std::vector<std::string> lineas = Liquidacion("2011", "L03", {"03", "09"});
    // Index 5 is just after the first Dat (four header lines, then Dat), so the bad Edl comes
    // before the first valid one.
    lineas.insert(lineas.begin() + 5, Edl("BA01", "12.45"));
    const std::string fan = Escribe("datos/ABCDEFGH.FAN", lineas);
    Carga(fan);
    Pulsa();
    QCOMPARE(Cajas(), std::vector<std::string>{"Error: '12.45  ' is not a valid integer value"});
    QVERIFY(!Existe("datos/98CDEFGH.FAN"));
    QVERIFY(!Existe("datos/99CDEFGH.FAN"));
  }
};

int main(int argc, char** argv) { return prueba::EjecutaPruebasVentana<AtrasosTest>(argc, argv); }

#include "atrasos_gui_test.moc"
