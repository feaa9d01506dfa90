#pragma once
// What the main windows of both programs do alike (form "Principal"):
//
//  - the caption at creation ("Name        Version", eight blanks) and from the first activation
//    on ("Name  Version", two blanks); the start-up steps run once, at the first activation, or
//    once the event loop runs for a window that is shown but never activated (no window manager);
//  - the settings file's section [Path]: PathEntrada and PathSalida read by LeoIni, written by
//    GrabaIni on every request to close; when they cannot be written the error box shows
//    "Unable to write to ..." and the window asks whether to close without saving them (No keeps
//    it open), unless it was told to close without asking;
//  - the input file-name box edEntrada, whose every change runs edEntradaChange;
//  - the About page's controls (Image1, lbAplicacion, lbVersion, url): a double click on the
//    picture acts as a click on the link;
//  - the list of recent files, newest first.
//
// Each window builds its pages, lays the shared controls out and says what its start-up does.

#include <QMainWindow>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "shared/core/dialogos.h"

class QLabel;
class QLineEdit;
class QPixmap;
class QTabWidget;

namespace uf {

class ArchivoIni;

class VentanaBase : public QMainWindow {
 public:
  // "dialogos" shows every box and must outlive the window; "rutaIni" is the settings file;
  // "argumentos" the command line without the program's name; "aplicacion" and "version" make
  // the captions and the About labels; "logo" is the About picture.
  VentanaBase(::uf::Dialogos& dialogos, std::string rutaIni, std::vector<std::string> argumentos,
              QString aplicacion, QString version, const QPixmap& logo, QWidget* padre);
  ~VentanaBase() override;

  ::uf::Dialogos& Dialogos() { return dialogos_; }
  const std::string& RutaIni() const { return rutaIni_; }
  // The text of edEntrada as the system's path bytes.
  std::string Entrada() const;
  // The file edEntrada names: its text, or less (a window may drop enclosing quotes).
  virtual std::string FicheroEntrada() const { return Entrada(); }
  // Sets the text of edEntrada (running edEntradaChange when it changes).
  void PonEntrada(const std::string& ruta);
  // The last files loaded, newest first, at most kMaxRecientes.
  const std::vector<std::string>& Recientes() const { return recientes_; }
  static constexpr size_t kMaxRecientes = 8;

  // Handlers.
  // The start-up steps the first time (Arranque); later activations do nothing.
  void FormActivate();
  // Writes the settings. When they cannot be written, shows the error and asks whether to close
  // without saving them (or closes without asking when told to); false keeps the window open.
  bool FormCloseQuery();
  void LeoIni();
  void GrabaIni();
  virtual void edEntradaChange() = 0;
  void Image1DblClick();

  // Opens the About page's web address (the desktop's browser; tests replace it).
  std::function<void(const QString&)> abreDireccion;

 protected:
  // The window's own start-up steps, run once by FormActivate. MuestraArranque does the shared
  // ones (About texts, caption, the first page); LeoIni reads the settings.
  virtual void Arranque() = 0;
  void MuestraArranque();
  // Called by LeoIni once the folders are read and the input box holds PathEntrada.
  virtual void AjustesLeidos(const ArchivoIni&) {}
  // The output folder GrabaIni writes as PathSalida: the one read at start by default.
  virtual std::string CarpetaSalida() const { return pathSalida_; }
  // Called by GrabaIni after the [Path] keys and before the file is saved.
  virtual void GrabaAjustes(ArchivoIni&) const {}
  // Called when the close goes ahead.
  virtual void AlCerrar() {}
  // Loads "ruta" as if chosen in edEntrada, also when it is already there.
  void CargaFichero(const std::string& ruta);
  // Puts "fichero" first in Recientes.
  void AnotaReciente(const std::string& fichero);

  bool event(QEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

  ::uf::Dialogos& dialogos_;
  std::string rutaIni_;
  std::vector<std::string> argumentos_;
  bool cierreSinPreguntar_ = false;       // close after the settings error without asking
  std::string pathEntrada_, pathSalida_;  // the two folders of the settings file
  std::vector<std::string> recientes_;

  QTabWidget* PageControl_ = nullptr;  // the central widget; the first page is the main one
  QLineEdit* edEntrada_ = nullptr;     // to be laid out by the window
  // The About page's controls, to be laid out by the window.
  QLabel* Image1_ = nullptr;
  QLabel* lbAplicacion_ = nullptr;
  QLabel* lbVersion_ = nullptr;
  QLabel* url_ = nullptr;

 private:
  QString aplicacion_, version_;
  bool primeraActivacion_ = true;
};

}  // namespace uf
