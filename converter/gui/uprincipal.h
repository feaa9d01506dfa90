#pragma once
// The main window of Tabulor (form "Principal"): the listing's file-name box, the data grid and
// the export button; the cleaned listing on the page "Entrada"; the SQL statement on the page
// "SQL"; and an About page.
//
// Loading a listing (edEntradaChange) cleans it and writes the cleaned file here; everything after
// that (schema, query, grid, SQL page, export) lives in uprincipal_consulta.cpp.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "converter/core/listado_limpio.h"
#include "shared/core/dialogos.h"
#include "shared/qt/ventana_base.h"

class QComboBox;
class QGroupBox;
class QMenu;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class QToolButton;
class QWidget;

namespace conv {

class ModeloLineas;
class Trabajo;
class PanelColumnas;

class TPrincipal : public uf::VentanaBase {
 public:
  // "dialogos" shows every box and file dialog; "rutaIni" is the settings file (Tabulor.ini beside
  // the executable in the program); "argumentos" the command line without the program's name.
  TPrincipal(uf::Dialogos& dialogos, std::string rutaIni, std::vector<std::string> argumentos = {},
             QWidget* padre = nullptr);
  ~TPrincipal() override;

  // The cleaned lines shown in mmFAN (none before a load).
  const std::vector<std::string_view>& LineasLimpias() const;

  // Handlers. Start-up, settings and closing are the base's.
  void edEntradaChange() override;
  void ExaminaEntrada();   // the browse button of edEntrada, or F5 in it
  void bnSQLClick();       // uprincipal_consulta.cpp
  void bnExportarClick();  // uprincipal_consulta.cpp
  // "Aplicar" of the column ruler: the load with the user's columns, written to Schema.ini and
  // queried again (uprincipal_consulta.cpp).
  void AplicaColumnas(const ListadoLimpio& limpio);

  // Long work runs off the window's thread (trabajo.h); these are in uprincipal_consulta.cpp.
  bool Ocupado() const;
  void Cancela();               // what "Cancelar" does
  void OrdenaPor(int columna);  // a click on a column title: ORDER BY it, reversed on a second click
  void Copia();                 // "Copiar": the selected cells as tab-separated text
  // Loads "ruta" as if typed in edEntrada, also when it is already there ("Recientes", a drop).
  void CargaRuta(const std::string& ruta);

 protected:
  // The About texts, the first page, then the command line (LeoIni when there is none).
  void Arranque() override;
  void AjustesLeidos(const uf::ArchivoIni& ini) override;  // the browse dialog starts in PathEntrada
  void AlCerrar() override;                                // work still running is cancelled
  bool eventFilter(QObject* objeto, QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // ---- The query step (uprincipal_consulta.cpp) ----
  // State of the schema, query and grid; created and owned there.
  struct EstadoConsulta;
  struct BorraConsulta {
    void operator()(EstadoConsulta* e) const;
  };
  // Called once at the end of the constructor, with every control built.
  void PreparaConsulta();
  // Goes on with a load once the cleaned file is written: schema, query, grid, mmSQL, bnExportar.
  void AbreConsulta(const ListadoLimpio& limpio);
  // Cleans "fichero" and writes the cleaned file off the window's thread, then AbreConsulta.
  void CargaListado(const std::string& fichero);
  void AnadeReciente(const std::string& fichero);
  std::unique_ptr<EstadoConsulta, BorraConsulta> consulta_;

  // ---- Construction ----
  void ConstruyePaginaPrincipal(QWidget* pagina);
  void ConstruyePaginaEntrada(QWidget* pagina);
  void ConstruyePaginaSQL(QWidget* pagina);
  void ConstruyePaginaAcerca(QWidget* pagina);
  void LineaComandos();

  std::string carpetaExaminar_;  // where the browse dialog starts

  QWidget* pgPrincipal_ = nullptr;
  QWidget* pgSalida_ = nullptr;
  QWidget* TabSheet1_ = nullptr;
  QWidget* pgAcerca_ = nullptr;
  QToolButton* bnExaminar_ = nullptr;
  QGroupBox* gbDownload_ = nullptr;
  QTableView* grRejilla_ = nullptr;
  QPushButton* bnExportar_ = nullptr;
  QListView* mmFAN_ = nullptr;
  ModeloLineas* modelo_ = nullptr;
  PanelColumnas* panelColumnas_ = nullptr;  // the column ruler above mmFAN
  QLabel* lbAvisoColumnas_ = nullptr;       // below the grid: a listing left in one column
  QToolButton* bnSQL_ = nullptr;
  QPlainTextEdit* mmSQL_ = nullptr;
  Trabajo* trabajo_ = nullptr;
  QToolButton* bnRecientes_ = nullptr;
  QMenu* mnRecientes_ = nullptr;
  QComboBox* cbHistorial_ = nullptr;
};

}  // namespace conv
