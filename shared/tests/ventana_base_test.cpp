// The window base on its own: what a window adds through its hooks (its settings beside [Path], the
// step run when the close goes ahead) and the close's answers, including the one no window of
// ours gives alone: No keeps the window open and its running work untouched.
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <string>
#include <vector>

#include "shared/core/cierre.h"
#include "shared/core/fichero.h"
#include "shared/core/ini.h"
#include "shared/qt/ventana_base.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/prueba_util.h"
#include "shared/tests/ventana_prueba.h"

namespace {

class Minima : public uf::VentanaBase {
 public:
  Minima(uf::Dialogos& d, std::string ini, bool sinPreguntar)
      : VentanaBase(d, std::move(ini), {}, QStringLiteral("Prueba"), QStringLiteral("Versi\u00F3n 9"),
                    QPixmap(), nullptr) {
    cierreSinPreguntar_ = sinPreguntar;
  }
  void edEntradaChange() override { ++cambios; }

  int cambios = 0;
  int cierres = 0;            // AlCerrar
  std::string entradaAlLeer;  // edEntrada when AjustesLeidos ran
  std::string extraLeido;

 protected:
  void Arranque() override {
    LeoIni();
    MuestraArranque();
  }
  void AjustesLeidos(const uf::ArchivoIni& ini) override {
    entradaAlLeer = Entrada();
    extraLeido = ini.LeeTexto("Extra", "Clave");
  }
  void GrabaAjustes(uf::ArchivoIni& ini) const override { ini.EscribeTexto("Extra", "Clave", "valor"); }
  void AlCerrar() override { ++cierres; }
};

}  // namespace

class VentanaBaseTest : public QObject {
  Q_OBJECT
 private slots:
  void ArranqueYAjustesDeLaVentana() {
    uf::DialogosGuion d;
    prueba::CarpetaTemporal dir;
    uf::EscribeFichero(dir / "P.ini", "[Path]\r\nPathEntrada=" + dir / "datos/" +
                                          "\r\nPathSalida=/s/\r\n[Extra]\r\nClave=antes\r\n");
    Minima w(d, dir / "P.ini", false);
    QCOMPARE(w.windowTitle(), QStringLiteral("Prueba        Versi\u00F3n 9"));
    w.FormActivate();
    w.FormActivate();  // a second activation does nothing
    QCOMPARE(w.windowTitle(), QStringLiteral("Prueba  Versi\u00F3n 9"));
    QCOMPARE(w.cambios, 1);
    QCOMPARE(w.entradaAlLeer, dir / "datos/");
    QCOMPARE(w.extraLeido, std::string("antes"));
    w.PonEntrada(dir / "otra/L.LST");
    QVERIFY(w.close());
    QCOMPARE(w.cierres, 1);
    QCOMPARE(uf::LeeFichero(dir / "P.ini"),
             "[Path]\r\nPathEntrada=" + dir / "otra/" + "\r\nPathSalida=/s/\r\n[Extra]\r\nClave=valor\r\n");
    QVERIFY(d.mostradas.empty());
  }

  // A settings file that cannot be written: the error, then the question unless told not to ask.
  void CierreConAjustesQueNoSePuedenEscribir() {
    const struct {
      const char* nombre;
      bool sinPreguntar;
      std::vector<bool> respuestas;
      bool cierra;
      std::vector<std::string> cajas;
    } casos[] = {
        {"no: sigue abierta", false, {false}, false, {"Error", "Pregunta"}},
        {"si: cierra", false, {true}, true, {"Error", "Pregunta"}},
        {"sin preguntar", true, {}, true, {"Error"}},
    };
    for (const auto& c : casos) {
      uf::DialogosGuion d;
      prueba::CarpetaTemporal dir;
      Minima w(d, dir / "no-existe/P.ini", c.sinPreguntar);
      w.FormActivate();
      d.respuestas.assign(c.respuestas.begin(), c.respuestas.end());
      QVERIFY2(w.close() == c.cierra, c.nombre);
      QVERIFY2(w.cierres == (c.cierra ? 1 : 0), c.nombre);
      std::vector<std::string> cajas;
      for (const auto& caja : d.mostradas) cajas.push_back(caja.tipo);
      QVERIFY2(cajas == c.cajas, c.nombre);
      QVERIFY2(d.mostradas[0].texto == "Unable to write to " + dir / "no-existe/P.ini", c.nombre);
      if (cajas.size() > 1) QVERIFY2(d.mostradas[1].texto == uf::kCerrarSinGuardar, c.nombre);
    }
  }
};

int main(int argc, char** argv) { return prueba::EjecutaPruebasVentana<VentanaBaseTest>(argc, argv); }

#include "ventana_base_test.moc"
