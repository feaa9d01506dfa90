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
#include "shared/core/dialogos.h"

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

class DialogosRegistro;
class ModeloLineas;
class PaginaDiferencias;
class PaginaResultados;
class Navegador;

class TPrincipal : public QMainWindow {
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
  uf::Dialogos& Dialogos() { return dialogos_; }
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
  const std::vector<std::string>& Recientes() const { return recientes_; }
  static constexpr size_t kMaxRecientes = 8;
  bool Debug() const;
  // The text of edEntrada as the system's path bytes, and the same with enclosing quotes removed.
  std::string Entrada() const;
  std::string FicheroEntrada() const;
  // Sets the text of edEntrada (running edEntradaChange when it changes).
  void PonEntrada(const std::string& ruta);
  // The save dialog of the window; nullopt when the user cancels.
  std::optional<std::string> PideFicheroGuardar(const std::string& inicial = "");

  // Handlers.
  void FormActivate();
  // Writes the settings. When they cannot be written, shows the error and asks whether to close
  // without saving them (closes without asking after the command-line split); false keeps the
  // window open.
  bool FormCloseQuery();
  void LeoIni();
  void GrabaIni();
  void edEntradaChange();
  void bnAnalizarClick();
  void bnNivelarClick();
  void bnPeriodosClick();
  void bnAtrasosClick();    // uprincipal_atrasos.cpp
  void bnComprobarClick();  // uprincipal_comprobar.cpp
  void Image1DblClick();
  // The Split arrears step of the command line: runs once the file named there is loaded; the
  // window closes after it returns.
  void AtrasosLineaComandos();  // uprincipal_atrasos.cpp

  const std::string& RutaIni() const { return rutaIni_; }

  // Opens the About page's web address (the desktop's browser; tests replace it).
  std::function<void(const QString&)> abreDireccion;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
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
  void AnotaReciente(const std::string& fichero);
  void MenuRecientes();

  std::unique_ptr<DialogosRegistro> registro_;  // the given dialogs, noting each box for Resultados
  uf::Dialogos& dialogos_;
  std::string rutaIni_;
  std::vector<std::string> argumentos_;
  bool primeraActivacion_ = true;
  bool cierreSinPreguntar_ = false;       // the close after the command-line split
  std::string pathEntrada_, pathSalida_;  // remembered folders

  QTabWidget* PageControl_ = nullptr;
  QLineEdit* edEntrada_ = nullptr;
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
  QLabel* lbAplicacion_ = nullptr;
  QLabel* lbVersion_ = nullptr;
  QLabel* url_ = nullptr;
  QLabel* Image1_ = nullptr;
  Navegador* navegador_ = nullptr;  // find bar, field panel and status text over mmFAN
  PaginaDiferencias* pgDiferencias_ = nullptr;
  PaginaResultados* pgResultados_ = nullptr;
  QToolButton* bnRecientes_ = nullptr;
  QWidget* barraInforme_ = nullptr;     // "the list holds the check's report" and Volver al fichero
  std::vector<std::string> recientes_;  // the last files loaded, the latest first
};

}  // namespace fan
