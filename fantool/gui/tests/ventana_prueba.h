#pragma once
// What Vistrel's window tests share: a main window over a temporary folder, with scripted dialogs,
// made anew for every test.

#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "fantool/core/lineas.h"
#include "fantool/gui/uprincipal.h"
#include "fantool/tests/lineas_fan.h"
#include "shared/core/dialogos_guion.h"
#include "shared/core/fichero.h"

namespace prueba {

class PruebaVentana : public QObject {
 protected:
  // For the test class's init() and cleanup().
  void Crea() {
    carpeta_ = std::make_unique<QTemporaryDir>();
    dialogos_ = std::make_unique<uf::DialogosGuion>();
    ventana_ = std::make_unique<fan::TPrincipal>(*dialogos_, Ruta("Ondrilo.ini"));
  }
  void Destruye() { ventana_.reset(); }

  std::string Ruta(const std::string& nombre) const { return carpeta_->path().toStdString() + "/" + nombre; }
  // Writes "lineas" as the FAN file "nombre" in the folder; its path.
  std::string Escribe(const std::string& nombre, const std::vector<std::string>& lineas) {
    const std::string ruta = Ruta(nombre);
    uf::EscribeFichero(ruta, fan::UneLineas(lineas));
    return ruta;
  }
  // Loads "lineas" into the window as LIQUIDACION.FAN.
  void Carga(const std::vector<std::string>& lineas) {
    ventana_->PonEntrada(Escribe("LIQUIDACION.FAN", lineas));
    QCOMPARE(ventana_->Lineas().size(), lineas.size());
  }

  std::unique_ptr<QTemporaryDir> carpeta_;
  std::unique_ptr<uf::DialogosGuion> dialogos_;
  std::unique_ptr<fan::TPrincipal> ventana_;
};

}  // namespace prueba
