// Slots connected through uf::Manejador: an error that ends one is shown in the error box and
// never leaves the signal (setText, click) that ran it.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <new>
#include <stdexcept>

#include "shared/core/error.h"
#include "shared/qt/manejador.h"
#include "shared/tests/dialogos_guion.h"

class ManejadorTest : public QObject {
  Q_OBJECT
 private slots:
  void ErroresEnLaCajaDeError() {
    struct Caso {
      const char* nombre;
      std::function<void()> lanza;
      bool termina;
      std::vector<std::string> errores;
    } casos[] = {
        {"sin error", [] {}, true, {}},
        {"error del sistema",
         [] { throw uf::ErrorSistema("'00000x' is not a valid integer value"); },
         false,
         {"'00000x' is not a valid integer value"}},
        {"texto en Windows-1252",
         [] { throw uf::ErrorSistema("Cannot create file /tmp/a\xF1o.xls"); },
         false,
         {"Cannot create file /tmp/a\xF1o.xls"}},
        {"sin memoria", [] { throw std::bad_alloc(); }, false, {"Out of memory"}},
        {"otra excepcion", [] { throw std::length_error("vector::reserve"); }, false, {"vector::reserve"}},
    };
    for (const Caso& c : casos) {
      uf::DialogosGuion d;
      QPushButton boton;
      bool despues = false;
      connect(&boton, &QPushButton::clicked, &boton, uf::Manejador(d, [&] {
        c.lanza();
        despues = true;
      }));
      bool escapa = false;
      try {
        boton.click();
      } catch (...) {
        escapa = true;
      }
      QVERIFY2(!escapa, c.nombre);
      QVERIFY2(despues == c.termina, c.nombre);
      std::vector<std::string> errores;
      for (const auto& caja : d.mostradas)
        errores.push_back(caja.tipo == "Error" ? caja.texto : "?" + caja.tipo);
      QVERIFY2(errores == c.errores, c.nombre);
      QVERIFY2(uf::EjecutaManejador(d, c.lanza) == c.termina, c.nombre);
    }
  }

  // The signal's arguments reach a slot that takes them; each change runs it once.
  void ArgumentosDeLaSenal() {
    uf::DialogosGuion d;
    QLineEdit edit;
    QStringList vistos;
    connect(&edit, &QLineEdit::textChanged, &edit, uf::Manejador(d, [&](const QString& texto) {
      vistos << texto;
      if (texto == "mal") throw uf::ErrorSistema("Cannot open file mal");
    }));
    edit.setText("bien");
    edit.setText("mal");
    edit.setText("otra");
    QCOMPARE(vistos, (QStringList{"bien", "mal", "otra"}));
    QCOMPARE(d.mostradas.size(), size_t(1));
    QCOMPARE(d.mostradas[0].texto, std::string("Cannot open file mal"));
  }

  // From the event loop, as a person's click or a timer runs it.
  void DesdeElBucleDeEventos() {
    uf::DialogosGuion d;
    QTimer::singleShot(0, this, uf::Manejador(d, [] { throw uf::ErrorSistema("Unable to write to x"); }));
    QTRY_COMPARE(d.mostradas.size(), size_t(1));
    QCOMPARE(d.mostradas[0].texto, std::string("Unable to write to x"));
  }
};

int main(int argc, char** argv) {
  // A plain QApplication: the application-level catch of the programs plays no part here.
  QApplication app(argc, argv);
  ManejadorTest t;
  return QTest::qExec(&t, argc, argv);
}

#include "manejador_test.moc"
