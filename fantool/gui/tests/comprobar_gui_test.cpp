// The Check button of the main window: the boxes it shows and what it does to the list and files.
#include <QCheckBox>
#include <QDir>
#include <QListView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "fantool/comprobacion/tests/muestra.h"
#include "fantool/core/lineas.h"
#include "fantool/gui/tests/vistrel_prueba.h"
#include "fantool/gui/uprincipal.h"
#include "shared/core/fichero.h"
#include "shared/qt/aplicacion.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/ventana_prueba.h"

namespace {

// Added after the report in the question box; it brings two of the '\n' counted in the second
// check.
const std::string kPregunta = "\r\n\r\n\xBFVisualizar los datos?";

class PruebaComprobar : public prueba::PruebaVentana {
  Q_OBJECT

 private slots:
  void init() {
    Crea();
    fan_ = Ruta("LIQUIDACION.FAN");
  }
  void cleanup() { Destruye(); }

  void sinFicheroNoComprueba() {
    // The handler is called directly because the button is disabled while no file is set.
    ventana_->bnComprobarClick();  // the button is disabled, but the handler asks anyway
    QCOMPARE(Mostradas(), QStringList{"Aviso: Indique el fichero FAN a comprobar"});
    QVERIFY(ventana_->Lineas().empty());
  }

  void ficheroBorradoNoComprueba() {
    Carga(prueba::LineasMuestra());
    // The file disappears after loading: the check refuses, and the loaded list is kept.
    std::remove(fan_.c_str());
    Pulsa();
    QCOMPARE(Mostradas(), QStringList{"Aviso: Indique el fichero FAN a comprobar"});
    QCOMPARE(ventana_->Lineas().size(), prueba::LineasMuestra().size());
  }

  void noDejaLaLista() {
    Carga(prueba::LineasMuestra());
    dialogos_->respuestas = {false};
    Pulsa();
    QCOMPARE(dialogos_->mostradas.size(), size_t{1});
    QCOMPARE(dialogos_->mostradas[0].tipo, std::string("Pregunta"));
    // Answering no leaves just the question, whose text is the report plus kPregunta, and the list
    // unchanged.
    QCOMPARE(dialogos_->mostradas[0].texto, prueba::InformeMuestra() + kPregunta);
    QCOMPARE(ventana_->Lineas().Texto(), fan::UneLineas(prueba::LineasMuestra()));
  }

  void siMuestraYGuarda() {
    Carga(prueba::LineasMuestra());
    const std::string informe = Ruta("informe.txt");
    dialogos_->respuestas = {true};
    dialogos_->ficheros = {informe};
    Pulsa();
    QCOMPARE(Mostradas(), (QStringList{"Pregunta", "Guarda: "}));
    QCOMPARE(uf::LeeFichero(informe), prueba::InformeMuestra());
    auto* mmFAN = ventana_->findChild<QListView*>("mmFAN");
    QVERIFY(mmFAN);
    // The report replaces the list: 27 rows, starting with its first heading.
    QCOMPARE(mmFAN->model()->rowCount(), 27);
    QCOMPARE(mmFAN->model()->index(0, 0).data().toString(), QString("**** PRESENTADO ****"));
    QCOMPARE(ventana_->Lineas().Texto(), prueba::InformeMuestra());

    // A second check works on the report's lines: headings and empty lines only.
    dialogos_->respuestas = {false};
    Pulsa();
    const std::string& texto = dialogos_->mostradas.back().texto;
    QVERIFY(texto.starts_with("**** PRESENTADO ****\r\n"));
    // 13 line feeds: 11 from the headings and blank lines of the report, 2 from kPregunta.
    QCOMPARE(std::count(texto.begin(), texto.end(), '\n'), 11 + 2);
  }

  void siYCancelarNoGuarda() {
    Carga(prueba::LineasMuestra());
    dialogos_->respuestas = {true};
    dialogos_->ficheros = {std::nullopt};
    Pulsa();
    QCOMPARE(ventana_->Lineas().Texto(), prueba::InformeMuestra());
    // A cancelled save leaves only the input in the folder.
    QCOMPARE(QDir(QString::fromStdString(carpeta_->Ruta())).entryList(QDir::Files),
             (QStringList{"LIQUIDACION.FAN"}));
  }

  void guardarSinCarpetaMuestraElError() {
    Carga(prueba::LineasMuestra());
    const std::string informe = Ruta("no/existe/informe.txt");
    dialogos_->respuestas = {true};
    dialogos_->ficheros = {informe};
    Pulsa();
    QCOMPARE(Mostradas().last(), QString::fromStdString("Error: Cannot create file " + informe));
    // A failed save still shows the report in the list.
    QCOMPARE(ventana_->Lineas().Texto(), prueba::InformeMuestra());
  }

  void errorDeConversionNoPregunta() {
    Carga({prueba::Empresa("01"), prueba::Datos("1A0"), prueba::Elemento("BA00", "0100000")});
    Pulsa();
    // A conversion error shows only the error; no question is asked and the three loaded lines
    // stay.
    QCOMPARE(Mostradas(), QStringList{"Error: '1A0' is not a valid integer value"});
    QCOMPARE(ventana_->Lineas().size(), size_t{3});
  }

  void depuracionMuestraCadaCuota() {
    Carga(prueba::LineasMuestra());
    ventana_->findChild<QCheckBox*>("cbDebug")->setChecked(true);
    dialogos_->respuestas = {false};
    Pulsa();
    // The debug box shows each quota before the question: 1.000,00 at 7,95% gives 79,50, written
    // with Spanish separators.
    QCOMPARE(Mostradas(), (QStringList{"Aviso: 100\r\n1.000,00\r\n7,95%\r\n79,50", "Pregunta"}));
  }

 private:
  // A click delivered by the event loop, as a person's is; errors show inside the slot.
  void Pulsa() {
    auto* boton = ventana_->findChild<QToolButton*>("bnComprobar");
    QVERIFY(boton);
    QVERIFY(boton->isEnabled());
    const size_t antes = dialogos_->mostradas.size();
    // Queued, so the click runs from the event loop and any modal flow inside the slot goes
    // through it.
    QMetaObject::invokeMethod(boton, "click", Qt::QueuedConnection);
    // Waits until at least one more box has been shown.
    QTRY_VERIFY(dialogos_->mostradas.size() > antes);
  }

  // "Tipo: texto" for boxes, the question's type alone (its text is long) and the save dialog's title.
  QStringList Mostradas() const {
    QStringList r;
    for (const auto& c : dialogos_->mostradas) {
      if (c.tipo == "Pregunta")
        r << "Pregunta";
      else
        r << QString::fromStdString(c.tipo + ": " + c.texto);
    }
    return r;
  }

  std::string fan_;  // the file Carga writes
};

}  // namespace

// Spanish separators for the amounts, whatever the machine's locale.
int main(int argc, char** argv) {
  // Spanish separators for the amounts, whatever the machine's locale.
  return prueba::EjecutaPruebasVentana<PruebaComprobar>(argc, argv, "es_ES.UTF-8");
}

#include "comprobar_gui_test.moc"
