#pragma once
// What Vistrel's window tests share: a fresh temporary folder and scripted dialogs for every test,
// the main window over them (made at init, or by the test with its own command line), and FAN
// files written there.

#include <QObject>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fantool/core/lineas.h"
#include "fantool/gui/uprincipal.h"
#include "fantool/tests/lineas_fan.h"
#include "shared/core/fichero.h"
#include "shared/tests/dialogos_guion.h"
#include "shared/tests/prueba_util.h"
#include "shared/tests/ventana_prueba.h"

namespace prueba {

class PruebaVentana : public QObject {
 protected:
  // For the test class's init() and cleanup(): Crea makes the folder, the dialogs and a window
  // without arguments; Prepara only the folder and the dialogs, for a test that opens the window
  // itself (Abre).
  void Crea() {
    Prepara();
    Abre();
  }
  void Prepara() {
    carpeta_ = std::make_unique<CarpetaTemporal>();
    dialogos_ = std::make_unique<uf::DialogosGuion>();
  }
  void Destruye() {
    if (ventana_) ventana_->hide();
    ventana_.reset();
    dialogos_.reset();
    carpeta_.reset();
  }

  // A new window over the folder's Ondrilo.ini (or "ini"), with the command line "args"; not shown.
  fan::TPrincipal& Abre(std::vector<std::string> args = {}, const std::string& ini = "") {
    ventana_.reset();
    ventana_ = std::make_unique<fan::TPrincipal>(*dialogos_, ini.empty() ? Ruta("Ondrilo.ini") : ini,
                                                 std::move(args));
    return *ventana_;
  }

  std::string Ruta(const std::string& nombre) const { return *carpeta_ / nombre; }
  // Writes "lineas" as the FAN file "nombre" in the folder (its folders made as needed); its path.
  std::string Escribe(const std::string& nombre, const std::vector<std::string>& lineas) {
    const std::string ruta = Ruta(nombre);
    std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
    uf::EscribeFichero(ruta, fan::UneLineas(lineas));
    return ruta;
  }
  // Loads "lineas" into the window as LIQUIDACION.FAN.
  void Carga(const std::vector<std::string>& lineas) {
    ventana_->PonEntrada(Escribe("LIQUIDACION.FAN", lineas));
    QCOMPARE(ventana_->Lineas().size(), lineas.size());
  }

  std::unique_ptr<CarpetaTemporal> carpeta_;
  std::unique_ptr<uf::DialogosGuion> dialogos_;
  std::unique_ptr<fan::TPrincipal> ventana_;
};

}  // namespace prueba
