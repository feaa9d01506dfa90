#pragma once
// Finding one's way in mmFAN: line numbers in a gutter, a find bar (Ctrl+F text, F3 and Shift+F3
// next and previous, Ctrl+G a line number, a filter by segment code), a status text for the
// current line and a panel that decodes the current line by the table of fields, the field under
// the cursor highlighted in the line. The searches run over the list's bytes.

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QTableWidget;
class QToolButton;
class QWidget;

namespace fan {

class DelegadoLineas;
class ModeloLineas;

class Navegador : public QObject {
 public:
  // Works on "lista" and its model; the shortcuts act while the focus is within "ventana" (the
  // window's main page, so that another page can give the same keys to its own search).
  Navegador(QListView* lista, ModeloLineas* modelo, QWidget* ventana);

  // The widgets the window lays out: the find bar (hidden until asked for), the field panel and
  // the status text.
  QWidget* Barra() const { return barra_; }
  QWidget* Panel() const { return panel_; }
  QLabel* Estado() const { return estado_; }

  // After the list's lines were replaced: no filter, hits searched again.
  void ListaCambiada();

  void MuestraBusqueda();  // Ctrl+F
  void MuestraIrALinea();  // Ctrl+G
  // Searches for "texto" and goes to the first hit from the current line on.
  void Busca(const QString& texto);
  void Siguiente();  // F3
  void Anterior();   // Shift+F3
  // Goes to a line by its number (1-based); false when there is no such line. A line the filter
  // hides takes the filter off.
  bool VeALinea(size_t numero);
  // Shows only the lines of the typed codes ("EDT TCT"); an empty text shows all.
  void Filtra(const QString& codigos);
  // The current line (0-based), or -1.
  long long LineaActual() const;
  size_t Aciertos() const { return aciertos_.size(); }
  // The field whose positions hold "posicion" (1-based) in the panel, selected and highlighted.
  void SeleccionaPosicion(size_t posicion);

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void Actualiza();
  void MuestraCampos();
  void PonCuenta();
  void Ve(size_t linea);

  QListView* lista_;
  QWidget* vista_;  // the list's viewport, compared by address only (it may be going away)
  ModeloLineas* modelo_;
  DelegadoLineas* delegado_;
  QWidget* barra_;
  QLineEdit* edBuscar_;
  QLabel* lbCuenta_;
  QLineEdit* edLinea_;
  QLineEdit* edSegmentos_;
  QWidget* panel_;
  QLabel* lbSegmento_;
  QTableWidget* twCampos_;
  QLabel* estado_;
  std::vector<uint32_t> aciertos_;
  QString buscado_;
  long long mostrada_ = -2;  // the line the panel shows
};

}  // namespace fan
