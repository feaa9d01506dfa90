// The Diferencias and Resultados pages of the main window.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "fantool/comprobacion/tests/muestra.h"
#include "fantool/core/lineas.h"
#include "fantool/gui/paginas.h"
#include "fantool/gui/tests/vistrel_prueba.h"
#include "fantool/gui/uprincipal.h"
#include "shared/core/fichero.h"
#include "shared/qt/aplicacion.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/ventana_prueba.h"

namespace {

class PruebaPaginas : public prueba::PruebaVentana {
  Q_OBJECT

 private slots:
  // The window is not shown here. Only the test that sends keys shows and activates it.
  void init() { Crea(); }
  void cleanup() { Destruye(); }

  // Presented totals changed by known amounts: each one marked with its difference, no other.
  void diferenciasMarcadas() {
    std::vector<std::string> lineas = prueba::LineasMuestra();
    // The third argument is the presented quota in cents, so 00000028299 is 282,99 against 283,00
    // computed: a difference of -0,01.
    lineas[7] = prueba::Total("TT10", "00000000000", "00000028299");  // one cent less
    // 00000039145 is 391,45 presented against 283,00 computed, which is 108,45 more.
    lineas[8] = prueba::Total("CA01", "00000100000", "00000039145");  // 108,45 more
    Carga(lineas);
    // There is one scripted answer, false, for the question box Comprobar shows; the page switch
    // is checked after it.
    dialogos_->respuestas = {false};
    Pulsa("bnComprobar");
    auto* tabla = ventana_->findChild<QTableWidget*>("twDiferencias");
    QVERIFY(tabla);
    // Four rows: the two changed totals first, then the two unchanged ones.
    QCOMPARE(tabla->rowCount(), 4);
    const QStringList esperado = {"CA01|cuota|391,45|283,00|108,45|1", "TT10|cuota|282,99|283,00|-0,01|1",
                                  "CA01|base|1.000,00|1.000,00|0,00|0", "CA30|cuota|26,00|26,00|0,00|0"};
    for (int i = 0; i < tabla->rowCount(); ++i) {
      QString fila;
      // Column 3 is skipped. The two amounts are presented then computed, and the difference is
      // presented minus computed, e.g. 282,99 − 283,00 = −0,01.
      for (int c : {1, 2, 4, 5, 6}) fila += tabla->item(i, c)->text() + "|";
      // The mark is kept as a bool in Qt::UserRole of column 0. Here it is set only for
      // differences of at least a cent.
      fila += tabla->item(i, 0)->data(Qt::UserRole).toBool() ? "1" : "0";
      QCOMPARE(fila, esperado[i]);
    }
    QCOMPARE(ventana_->findChild<QLabel*>("lbResumenDiferencias")->text(),
             QStringLiteral("2 totales con una diferencia de al menos un c\u00E9ntimo (arriba, marcados)."));
    // Once the box is answered the page is in sight; the list is untouched.
    QCOMPARE(ventana_->findChild<QTabWidget*>("PageControl")->currentWidget()->objectName(),
             QStringLiteral("pgDiferencias"));
    // Comprobar leaves the loaded lines byte for byte as they were.
    QCOMPARE(ventana_->Lineas().Texto(), fan::UneLineas(lineas));
  }

  // When no difference reaches a cent, the current page stays at index 0, yet the table is still
  // filled with its four rows.
  void sinDiferenciasNoCambiaDePagina() {
    Carga(prueba::LineasMuestra());
    dialogos_->respuestas = {false};
    Pulsa("bnComprobar");
    QCOMPARE(ventana_->findChild<QTabWidget*>("PageControl")->currentIndex(), 0);
    QCOMPARE(ventana_->Diferencias().Marcadas(), size_t{0});
    QCOMPARE(ventana_->findChild<QTableWidget*>("twDiferencias")->rowCount(), 4);
  }

  // Every box an operation shows is kept in Resultados under its name, and saved byte for byte.
  void resultadosGuardaCadaCaja() {
    Carga(prueba::LineasMuestra());
    Pulsa("bnNivelar");
    // With cbDebug checked, Comprobar shows a debug box first, so mostradas[1] is that box and
    // mostradas[0] is Nivelar's.
    ventana_->findChild<QCheckBox*>("cbDebug")->setChecked(true);
    dialogos_->respuestas = {false};
    Pulsa("bnComprobar");
    const std::string& texto = ventana_->Resultados().Texto();
    const std::string nivelar = dialogos_->mostradas[0].texto;
    const std::string depuracion = dialogos_->mostradas[1].texto;
    QCOMPARE(depuracion, std::string("100\r\n1.000,00\r\n7,95%\r\n79,50"));
    // Each box is stored after a heading "  <operation> ----" and CRLF. Finding Nivelar's box,
    // then the debug box, then the report at increasing offsets checks their order.
    const size_t a = texto.find("  Nivelar trabajadores ----\r\n" + nivelar);
    const size_t b = texto.find("  Comprobar ----\r\n" + depuracion + "\r\n");
    const size_t c = texto.find("  Comprobar ----\r\n" + prueba::InformeMuestra());
    QVERIFY(a != std::string::npos);
    QVERIFY(b != std::string::npos && b > a);
    QVERIFY(c != std::string::npos && c > b);
    QVERIFY(ventana_->Resultados().Busca(QStringLiteral("contingencias comunes")));
    QVERIFY(!ventana_->Resultados().Busca(QStringLiteral("no est\u00E1 en el texto")));

    // The scripted save dialog returns ruta, and the saved file must equal Resultados' text
    // exactly.
    const std::string ruta = Ruta("resultados.txt");
    dialogos_->ficheros = {ruta};
    ventana_->Resultados().Guarda();
    QCOMPARE(uf::LeeFichero(ruta), texto);
  }

  // On the Resultados page Ctrl+F and F3 search its text, not the list's.
  void teclasDeBusquedaEnResultados() {
    ventana_->show();
    ventana_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ventana_.get()));
    Carga(prueba::LineasMuestra());
    Pulsa("bnNivelar");
    // Index 2 is taken to be the Resultados page, holding txResultados.
    ventana_->findChild<QTabWidget*>("PageControl")->setCurrentIndex(2);
    auto* texto = ventana_->findChild<QPlainTextEdit*>("txResultados");
    texto->setFocus();
    QTRY_VERIFY(texto->hasFocus());
    // Ctrl+F pressed in the results text focuses edBuscarResultados, not the list's edBuscar.
    QTest::keyClick(texto, Qt::Key_F, Qt::ControlModifier);
    auto* buscar = ventana_->findChild<QLineEdit*>("edBuscarResultados");
    QTRY_VERIFY(buscar->hasFocus());
    QTest::keyClicks(buscar, QStringLiteral("trabajadores"));
    // F3 pressed in the results search box selects the next match in txResultados.
    QTest::keyClick(buscar, Qt::Key_F3);
    QCOMPARE(texto->textCursor().selectedText(), QStringLiteral("trabajadores"));
  }

 private:
  // Pulsa fails the test when the button is missing or when clicking it shows no box. QVERIFY
  // returns from Pulsa only, so the calling test goes on after the failure is recorded.
  void Pulsa(const char* nombre) {
    auto* boton = ventana_->findChild<QToolButton*>(nombre);
    QVERIFY(boton);
    const size_t antes = dialogos_->mostradas.size();
    boton->click();
    QVERIFY(dialogos_->mostradas.size() > antes);
  }
};

}  // namespace

int main(int argc, char** argv) {
  return prueba::EjecutaPruebasVentana<PruebaPaginas>(argc, argv, "es_ES.UTF-8");
}

#include "paginas_gui_test.moc"
