#pragma once
// The main window of Vistrel (form "Principal"): the input FAN file, the output folder and name of
// Analyze DAT, the list of the loaded file's lines and the five operation buttons, plus an About
// page. The operations themselves live in Qt-free libraries; each handler reads the controls,
// calls one of them and shows the result through the dialog interface.
//
// The Split arrears and Check handlers live in their own files (uprincipal_atrasos.cpp,
// uprincipal_comprobar.cpp).

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fantool/core/lineas.h"
#include "fantool/gui/dialogos_registro.h"
#include "shared/core/dialogos.h"
#include "shared/qt/ventana_base.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QTabWidget;
class QToolButton;

namespace uf {
class ArchivoIni;
}

namespace fan {

class ModeloLineas;
class PaginaDiferencias;
class PaginaResultados;
class Navegador;

namespace detalle {
// Holds the window's dialogs so that they are built before, and outlive, the window's base.
struct ConRegistro {
  std::unique_ptr<DialogosRegistro> registro_;  // the given dialogs, noting each box for Resultados
};
}  // namespace detalle

class TPrincipal : private detalle::ConRegistro, public uf::VentanaBase {
 public:
  // "dialogos" shows every box and file dialog; "rutaIni" is the settings file (Ondrilo.ini, where
  // uf::RutaAjustes puts it in the program); "argumentos" the command line without the program
  // name: a FAN path to split and close, or "--abrir FICHERO" to load FICHERO and stay open.
  TPrincipal(uf::Dialogos& dialogos, std::string rutaIni, std::vector<std::string> argumentos = {},
             QWidget* padre = nullptr);
  ~TPrincipal() override;

  // What the operations work on.
  const ListaFAN& Lineas() const;
  // Replaces the items of mmFAN (the check puts its report there); the buttons are not touched.
  void PonLineas(ListaFAN lineas);
  // Find bar, go to line, segment filter and field panel over mmFAN.
  Navegador& Navegacion() { return *navegador_; }
  PaginaDiferencias& Diferencias() { return *pgDiferencias_; }
  PaginaResultados& Resultados() { return *pgResultados_; }
  // Shows the Diferencias page.
  void MuestraDiferencias();
  // Says above the list that it holds the check's report, with a button that reloads the file.
  void MuestraAvisoInforme();
  // Loads a file as if chosen (dropped, or picked from Recientes); errors go to the error box.
  void AbreFichero(const std::string& ruta);
  bool Debug() const;
  // The text of edEntrada with enclosing quotes removed.
  std::string FicheroEntrada() const override;
  // The save dialog of the window; nullopt when the user cancels.
  std::optional<std::string> PideFicheroGuardar(const std::string& inicial = "");

  // Handlers. Start-up, settings and closing are the base's (the close after the command-line
  // split does not ask).
  void edEntradaChange() override;
  void bnAnalizarClick();
  void bnNivelarClick();
  void bnPeriodosClick();
  void bnAtrasosClick();    // uprincipal_atrasos.cpp
  void bnComprobarClick();  // uprincipal_comprobar.cpp
  // The Split arrears step of the command line: runs once the file named there is loaded; the
  // window closes after it returns.
  void AtrasosLineaComandos();  // uprincipal_atrasos.cpp

 protected:
  // LeoIni, the About texts, the first page, the command line.
  void Arranque() override;
  void AjustesLeidos(const uf::ArchivoIni& ini) override;  // edSalida and Recientes
  std::string CarpetaSalida() const override;              // the text of edSalida
  void GrabaAjustes(uf::ArchivoIni& ini) const override;   // Recientes
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void ConstruyePaginaPrincipal(QWidget* pagina);
  void ConstruyePaginaAcerca(QWidget* pagina);
  void ExaminaEntrada();
  void ExaminaSalida();
  void HabilitaBotones(bool si);
  void LineaComandos();
  // uprincipal_comodidad.cpp: dropped files, recent files, the bar over a report in the list,
  // Enter on buttons and the Tab order.
  void ConstruyeComodidades();
  void LeeRecientes(const uf::ArchivoIni& ini);
  void GrabaRecientes(uf::ArchivoIni& ini) const;
  void MenuRecientes();

  QLineEdit* edSalida_ = nullptr;
  QLineEdit* edNombreSalida_ = nullptr;
  QCheckBox* cbDebug_ = nullptr;
  QGroupBox* gbDownload_ = nullptr;
  QListView* mmFAN_ = nullptr;
  ModeloLineas* modelo_ = nullptr;
  QToolButton* bnAnalizar_ = nullptr;
  QToolButton* bnPeriodos_ = nullptr;
  QToolButton* bnNivelar_ = nullptr;
  QToolButton* bnAtrasos_ = nullptr;
  QToolButton* bnComprobar_ = nullptr;
  Navegador* navegador_ = nullptr;  // find bar, field panel and status text over mmFAN
  PaginaDiferencias* pgDiferencias_ = nullptr;
  PaginaResultados* pgResultados_ = nullptr;
  QToolButton* bnRecientes_ = nullptr;
  QWidget* barraInforme_ = nullptr;  // "the list holds the check's report" and Volver al fichero
};

}  // namespace fan
