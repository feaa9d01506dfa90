// Small comforts of the main window: dropping a file, Recientes, Volver al fichero after a check,
// unique accelerators and Enter on a focused button.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>
#include <set>

#include "fantool/comprobacion/tests/muestra.h"
#include "fantool/core/lineas.h"
#include "fantool/gui/tests/vistrel_prueba.h"
#include "fantool/gui/uprincipal.h"
#include "shared/core/fichero.h"
#include "shared/qt/aplicacion.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/ventana_prueba.h"

namespace {

class PruebaComodidad : public prueba::PruebaVentana {
  Q_OBJECT

 private slots:
  void init() { Crea(); }
  void cleanup() { Destruye(); }

  // A drop is sent as drag-enter then drop. A non-local URL loads nothing, while a local file
  // fills edEntrada and loads its lines without any box.
  void soltarUnFicheroLoCarga() {
    const std::string fan = Escribe("SOLTADO.FAN", prueba::LineasMuestra());
    ventana_->show();
    ventana_->FormActivate();
    Suelta({QUrl(QStringLiteral("https://ondrilo.example/OTRO.FAN"))});  // not a local file: nothing
    QVERIFY(ventana_->Lineas().empty());
    Suelta({QUrl::fromLocalFile(QString::fromStdString(fan))});
    QCOMPARE(ventana_->findChild<QLineEdit*>("edEntrada")->text(), QString::fromStdString(fan));
    QCOMPARE(ventana_->Lineas().Texto(), fan::UneLineas(prueba::LineasMuestra()));
    QVERIFY(dialogos_->mostradas.empty());
  }

  void volverAlFichero() {
    const std::string fan = Escribe("LIQUIDACION.FAN", prueba::LineasMuestra());
    ventana_->PonEntrada(fan);
    ventana_->show();
    auto* barra = ventana_->findChild<QWidget*>("barraInforme");
    QVERIFY(barra && !barra->isVisible());
    // Answers yes to viewing the report, then cancels the save dialog.
    dialogos_->respuestas = {true};
    dialogos_->ficheros = {std::nullopt};
    ventana_->bnComprobarClick();
    QCOMPARE(ventana_->Lineas().Texto(), prueba::InformeMuestra());
    QVERIFY(barra->isVisible());
    // Volver reloads the original lines and hides the report bar.
    ventana_->findChild<QPushButton*>("bnVolver")->click();
    QCOMPARE(ventana_->Lineas().Texto(), fan::UneLineas(prueba::LineasMuestra()));
    QVERIFY(!barra->isVisible());
  }

  void recientesSeRecuerdan() {
    std::vector<std::string> ficheros;
    for (int i = 0; i < 10; ++i) {
      ficheros.push_back(Escribe("F" + std::to_string(i) + ".FAN", prueba::LineasMuestra()));
      ventana_->PonEntrada(ficheros.back());
    }
    // Ten files were entered and F5 again, so the list holds the eight most recent, newest first:
    // F5 moved to the front, F0 and F1 dropped.
    ventana_->PonEntrada(ficheros[5]);  // again: moves to the front
    std::vector<std::string> esperado = {ficheros[5], ficheros[9], ficheros[8], ficheros[7],
                                         ficheros[6], ficheros[4], ficheros[3], ficheros[2]};
    QCOMPARE(ventana_->Recientes(), esperado);
    QVERIFY(ventana_->close());
    // A second window on the same settings file must read back, on activation, the list the first
    // one saved when it closed.
    auto otra = std::make_unique<fan::TPrincipal>(*dialogos_, Ruta("Ondrilo.ini"));
    otra->FormActivate();
    QCOMPARE(otra->Recientes(), esperado);
  }

  void aceleradoresUnicos() {
    std::multiset<QChar> letras;
    // Takes the letter after the first '&' in each text, lowercased; "&&" is a literal ampersand
    // and is skipped.
    const auto anota = [&](const QString& texto) {
      const qsizetype i = texto.indexOf('&');
      if (i >= 0 && i + 1 < texto.size() && texto[i + 1] != '&') letras.insert(texto[i + 1].toLower());
    };
    for (auto* b : ventana_->findChildren<QAbstractButton*>()) anota(b->text());
    for (auto* l : ventana_->findChildren<QLabel*>()) anota(l->text());
    auto* paginas = ventana_->findChild<QTabWidget*>("PageControl");
    for (int i = 0; i < paginas->count(); ++i) anota(paginas->tabText(i));
    // A lower bound, so the uniqueness check cannot pass by finding no accelerators at all.
    QVERIFY(letras.size() >= 9);
    for (QChar c : letras) QVERIFY2(letras.count(c) == 1, qPrintable(QStringLiteral("Alt+%1 twice").arg(c)));
  }

  void enterPulsaElBoton() {
    ventana_->show();
    // The window must be exposed for the key click to reach the focused button.
    QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
    ventana_->FormActivate();  // start-up first: it sets the input box from the settings
    ventana_->PonEntrada(Escribe("LIQUIDACION.FAN", prueba::LineasMuestra()));
    auto* nivelar = ventana_->findChild<QToolButton*>("bnNivelar");
    nivelar->setFocus();
    QTest::keyClick(nivelar, Qt::Key_Return);
    QTRY_COMPARE(dialogos_->mostradas.size(), size_t{1});
    QCOMPARE(dialogos_->mostradas[0].tipo, std::string("Aviso"));
  }

 private:
  // The mime data lives on the stack across both synchronous sends. Both events land at (50, 50)
  // in the window.
  void Suelta(const QList<QUrl>& urls) {
    QMimeData datos;
    datos.setUrls(urls);
    QDragEnterEvent entrar(QPoint(50, 50), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ventana_.get(), &entrar);
    QDropEvent soltar(QPointF(50, 50), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ventana_.get(), &soltar);
  }
};

}  // namespace

int main(int argc, char** argv) {
  return prueba::EjecutaPruebasVentana<PruebaComodidad>(argc, argv, "es_ES.UTF-8");
}

#include "comodidad_gui_test.moc"
