/*
 * Adds browsing to the line list: a delegate paints line numbers and shades the chosen field, a
 * find bar offers text search, go-to-line and a segment filter, a table splits the current line
 * into fields, and a label shows status. Navegador owns no lines; it reads them from ModeloLineas
 * and keeps search hits in aciertos_ as line indices that its binary searches take to be
 * ascending. A change of current row or a model reset calls Actualiza, which rebuilds the field
 * table only when the shown line (mostrada_) changed. A click on a row picks the narrowest field
 * under the pointer, and the delegate then shades it.
 */
#include "fantool/gui/navegador.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "fantool/core/busqueda.h"
#include "fantool/core/campos.h"
#include "fantool/gui/modelo_lineas.h"
#include "shared/qt/texto_qt.h"

namespace fan {

// Paints each row as its line number in a gutter, then the line; on the current row the
// positions of the chosen field are shaded.
class DelegadoLineas : public QStyledItemDelegate {
 public:
  DelegadoLineas(const ModeloLineas* modelo, QObject* padre) : QStyledItemDelegate(padre), modelo_(modelo) {}

  // Positions are 1-based and inclusive; desde 0 means no field, and paint() shades nothing then.
  void PonCampo(size_t desde, size_t hasta) {
    desde_ = desde;
    hasta_ = hasta;
  }
  // Width of the gutter for the list's line count.
  int Margen(const QFontMetrics& fm) const {
    // The line count is taken as at least 1, so an empty list still gives one digit; 12345 lines
    // give 5 digits.
    const int digitos =
        static_cast<int>(std::to_string(std::max<size_t>(modelo_->Lineas().size(), 1)).size());
    // At least three digit widths plus 10 pixels: 5 digits with a '9' 7 pixels wide give 7*5+10 =
    // 45.
    return fm.horizontalAdvance(QLatin1Char('9')) * std::max(digitos, 3) + 10;
  }
  // The 1-based character position at x (viewport coordinates) of a row laid at "rect".
  size_t PosicionEn(const QFontMetrics& fm, const QRect& rect, int x) const {
    // Text starts at margen+2 in paint(), so the same offset is taken off; a click in the gutter
    // gives a negative rest and position 0.
    const int resto = x - rect.left() - Margen(fm) - 2;
    if (resto < 0) return 0;
    // One 'M' width per character, which holds only for a fixed-width font: with 'M' 8 pixels
    // wide, rest 17 gives 17/8+1 = 3; the max avoids dividing by zero.
    return static_cast<size_t>(resto / std::max(1, fm.horizontalAdvance(QLatin1Char('M')))) + 1;
  }

  void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
    // The style draws background and selection with the text emptied, so the line can be drawn by
    // hand after the gutter.
    QStyleOptionViewItem o(opcion);
    initStyleOption(&o, indice);
    const QString texto = o.text;
    o.text.clear();
    const QWidget* w = o.widget;
    QStyle* estilo = w ? w->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, p, w);

    const QFontMetrics fm(o.font);
    const int margen = Margen(fm);
    const int ancho = fm.horizontalAdvance(QLatin1Char('M'));
    const QRect r = o.rect;
    p->save();
    p->setFont(o.font);
    // The gutter stops 4 pixels short of the margin, leaving a gap before the text.
    p->fillRect(QRect(r.left(), r.top(), margen - 4, r.height()), o.palette.color(QPalette::Window));
    p->setPen(o.palette.color(QPalette::PlaceholderText));
    // The number is that of the real line, not the row, so it stays right under a filter.
    p->drawText(QRect(r.left(), r.top(), margen - 8, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                QString::number(modelo_->LineaDeFila(indice.row()) + 1));
    const bool actual = (o.state & QStyle::State_HasFocus) || (o.state & QStyle::State_Selected);
    if (actual && desde_ > 0 && hasta_ >= desde_) {
      // Starts at the same text origin PosicionEn uses: positions 4-6 with 'M' 8 pixels wide begin
      // 24 pixels in and are 24 wide.
      const QRect campo(r.left() + margen + 2 + static_cast<int>(desde_ - 1) * ancho, r.top(),
                        static_cast<int>(hasta_ - desde_ + 1) * ancho, r.height());
      p->fillRect(campo, QColor(255, 214, 102));
      p->setPen(QColor(160, 100, 0));
      p->drawRect(campo.adjusted(0, 0, -1, -1));
    }
    const bool seleccionada = o.state & QStyle::State_Selected;
    p->setPen(o.palette.color(seleccionada ? QPalette::HighlightedText : QPalette::Text));
    // Over the yellow box the plain text colour replaces the highlighted one so the line stays
    // readable.
    if (actual && desde_ > 0) p->setPen(o.palette.color(QPalette::Text));
    p->drawText(QRect(r.left() + margen + 2, r.top(), r.width() - margen - 2, r.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, texto);
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
    QSize s = QStyledItemDelegate::sizeHint(opcion, indice);
    // Adds the gutter and the 2-pixel gap that paint() puts before the text.
    s.setWidth(s.width() + Margen(QFontMetrics(opcion.font)) + 2);
    return s;
  }

 private:
  const ModeloLineas* modelo_;
  size_t desde_ = 0, hasta_ = 0;
};

namespace {

QToolButton* Boton(const QString& nombre, const QString& texto, const QString& ayuda, QWidget* padre) {
  auto* b = new QToolButton(padre);
  b->setObjectName(nombre);
  b->setText(texto);
  b->setToolTip(ayuda);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

Navegador::Navegador(QListView* lista, ModeloLineas* modelo, QWidget* ventana)
    : QObject(ventana), lista_(lista), modelo_(modelo) {
  // Parented to the list so it is deleted with it; clicks are caught on the viewport, where mouse
  // events arrive.
  delegado_ = new DelegadoLineas(modelo_, lista_);
  lista_->setItemDelegate(delegado_);
  vista_ = lista_->viewport();
  vista_->installEventFilter(this);

  // The find bar.
  barra_ = new QWidget(ventana);
  barra_->setObjectName("barraBusqueda");
  auto* fila = new QHBoxLayout(barra_);
  fila->setContentsMargins(0, 0, 0, 0);
  auto* lbBuscar = new QLabel(QStringLiteral("Buscar:"), barra_);
  edBuscar_ = new QLineEdit(barra_);
  edBuscar_->setObjectName("edBuscar");
  edBuscar_->setPlaceholderText(QStringLiteral("texto (may\u00FAsculas o min\u00FAsculas)"));
  edBuscar_->setClearButtonEnabled(true);
  lbBuscar->setBuddy(edBuscar_);
  auto* bnAnterior =
      Boton("bnAnterior", QStringLiteral("\u25B2"), QStringLiteral("Anterior (May\u00FAs+F3)"), barra_);
  auto* bnSiguiente =
      Boton("bnSiguiente", QStringLiteral("\u25BC"), QStringLiteral("Siguiente (F3)"), barra_);
  lbCuenta_ = new QLabel(barra_);
  lbCuenta_->setObjectName("lbCuenta");
  lbCuenta_->setMinimumWidth(110);
  auto* lbLinea = new QLabel(QStringLiteral("Ir a l\u00EDnea:"), barra_);
  edLinea_ = new QLineEdit(barra_);
  edLinea_->setObjectName("edLinea");
  // QLineEdit emits returnPressed only for input the validator accepts.
  edLinea_->setValidator(new QIntValidator(1, INT_MAX, edLinea_));
  edLinea_->setMaximumWidth(90);
  edLinea_->setToolTip(QStringLiteral("N\u00FAmero de l\u00EDnea (Ctrl+G)"));
  auto* lbSegmentos = new QLabel(QStringLiteral("Segmentos:"), barra_);
  edSegmentos_ = new QLineEdit(barra_);
  edSegmentos_->setObjectName("edSegmentos");
  edSegmentos_->setPlaceholderText(QStringLiteral("todos (p. ej. EDT TCT)"));
  edSegmentos_->setMaximumWidth(170);
  edSegmentos_->setToolTip(QStringLiteral("Muestra s\u00F3lo las l\u00EDneas de estos segmentos"));
  auto* bnCerrar =
      Boton("bnCerrarBusqueda", QStringLiteral("\u2715"), QStringLiteral("Cerrar (Esc)"), barra_);
  for (QWidget* w : std::initializer_list<QWidget*>{lbBuscar, edBuscar_, bnAnterior, bnSiguiente, lbCuenta_,
                                                    lbLinea, edLinea_, lbSegmentos, edSegmentos_, bnCerrar})
    fila->addWidget(w);
  // Index 1 is the search field, which takes the spare width.
  fila->setStretch(1, 1);
  barra_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  barra_->hide();

  // Search runs as the user types, jumping to the nearest hit each time.
  connect(edBuscar_, &QLineEdit::textChanged, this, [this](const QString& t) { Busca(t); });
  connect(edBuscar_, &QLineEdit::returnPressed, this, [this] { Siguiente(); });
  connect(bnSiguiente, &QToolButton::clicked, this, [this] { Siguiente(); });
  connect(bnAnterior, &QToolButton::clicked, this, [this] { Anterior(); });
  connect(edLinea_, &QLineEdit::returnPressed, this, [this] {
    bool ok = false;
    const qulonglong n = edLinea_->text().toULongLong(&ok);
    // Focus returns to the list only when the line exists, so an out-of-range number stays in the
    // field.
    if (ok && VeALinea(n)) lista_->setFocus();
  });
  connect(edSegmentos_, &QLineEdit::textChanged, this, [this](const QString& t) { Filtra(t); });
  connect(bnCerrar, &QToolButton::clicked, this, [this] {
    barra_->hide();
    lista_->setFocus();
  });

  // WidgetWithChildrenShortcut makes the keys work while focus is anywhere inside the window.
  const auto atajo = [&](QKeySequence tecla, auto accion) {
    auto* s = new QShortcut(tecla, ventana);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, accion);
  };
  atajo(QKeySequence::Find, [this] { MuestraBusqueda(); });
  atajo(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { MuestraIrALinea(); });
  atajo(QKeySequence(Qt::Key_F3), [this] { Siguiente(); });
  atajo(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { Anterior(); });
  // Escape is bound to the bar alone, so it closes the bar without taking the key from the rest of
  // the window.
  auto* esc =
      new QShortcut(QKeySequence(Qt::Key_Escape), barra_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(esc, &QShortcut::activated, bnCerrar, &QToolButton::click);

  // The field panel.
  panel_ = new QWidget(ventana);
  panel_->setObjectName("panelCampos");
  auto* columna = new QVBoxLayout(panel_);
  columna->setContentsMargins(0, 0, 0, 0);
  lbSegmento_ = new QLabel(panel_);
  lbSegmento_->setObjectName("lbSegmento");
  lbSegmento_->setWordWrap(true);
  twCampos_ = new QTableWidget(0, 3, panel_);
  twCampos_->setObjectName("twCampos");
  twCampos_->setHorizontalHeaderLabels(
      {QStringLiteral("Campo"), QStringLiteral("Posiciones"), QStringLiteral("Valor")});
  twCampos_->verticalHeader()->hide();
  twCampos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  twCampos_->setSelectionBehavior(QAbstractItemView::SelectRows);
  twCampos_->setSelectionMode(QAbstractItemView::SingleSelection);
  twCampos_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  twCampos_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  twCampos_->horizontalHeader()->setStretchLastSection(true);
  twCampos_->setFont(lista_->font());
  twCampos_->verticalHeader()->setDefaultSectionSize(QFontMetrics(lista_->font()).height() + 6);
  twCampos_->setWordWrap(false);
  columna->addWidget(lbSegmento_);
  columna->addWidget(twCampos_, 1);
  // The new row comes first; -1, when the table is emptied, clears the shading. Positions are read
  // from the UserRole data MuestraCampos puts on column 1.
  connect(twCampos_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    size_t desde = 0, hasta = 0;
    if (fila >= 0) {
      desde = twCampos_->item(fila, 1)->data(Qt::UserRole).toULongLong();
      hasta = twCampos_->item(fila, 1)->data(Qt::UserRole + 1).toULongLong();
    }
    delegado_->PonCampo(desde, hasta);
    // The delegate's field is not model data, so the viewport must be repainted by hand.
    lista_->viewport()->update();
  });

  estado_ = new QLabel(ventana);
  estado_->setObjectName("lbEstado");

  connect(lista_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Actualiza(); });
  connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { Actualiza(); });
  Actualiza();
}

void Navegador::ListaCambiada() {
  // Signals are blocked so clearing the field does not run Filtra; Pon has already dropped the
  // filter.
  edSegmentos_->blockSignals(true);
  edSegmentos_->clear();
  edSegmentos_->blockSignals(false);
  // The current search text is rerun on the new lines, converted to Windows-1252 to match the
  // stored bytes.
  aciertos_ =
      buscado_.isEmpty() ? std::vector<uint32_t>() : BuscaEnLineas(modelo_->Lineas(), uf::ACp1252(buscado_));
  // LineaActual never returns -2, so the next Actualiza rebuilds the field table even if the line
  // index is the same.
  mostrada_ = -2;
  PonCuenta();
  Actualiza();
}

void Navegador::MuestraBusqueda() {
  barra_->show();
  edBuscar_->setFocus();
  edBuscar_->selectAll();
}

void Navegador::MuestraIrALinea() {
  barra_->show();
  edLinea_->setFocus();
  edLinea_->selectAll();
}

void Navegador::Busca(const QString& texto) {
  // Keeps the field in step when Busca is called from elsewhere, with signals blocked so
  // textChanged does not call Busca again.
  if (edBuscar_->text() != texto) {
    edBuscar_->blockSignals(true);
    edBuscar_->setText(texto);
    edBuscar_->blockSignals(false);
  }
  buscado_ = texto;
  aciertos_ =
      texto.isEmpty() ? std::vector<uint32_t>() : BuscaEnLineas(modelo_->Lineas(), uf::ACp1252(texto));
  PonCuenta();
  if (aciertos_.empty()) return;
  // The first hit at or after the current line, else the first one.
  const long long actual = std::max(0LL, LineaActual());
  auto it = std::lower_bound(aciertos_.begin(), aciertos_.end(), static_cast<uint32_t>(actual));
  Ve(it == aciertos_.end() ? aciertos_.front() : *it);
}

void Navegador::Siguiente() {
  if (aciertos_.empty()) return;
  const long long actual = LineaActual();
  auto it = std::upper_bound(aciertos_.begin(), aciertos_.end(), actual < 0 ? -1 : actual,
                             [](long long a, uint32_t b) { return a < static_cast<long long>(b); });
  Ve(it == aciertos_.end() ? aciertos_.front() : *it);  // wraps round
}

void Navegador::Anterior() {
  if (aciertos_.empty()) return;
  const long long actual = LineaActual();
  // The hit just before the first one not below the current line: hits {4, 9, 20} from 9 give 4,
  // from 4 or with no current line give 20.
  auto it = std::lower_bound(aciertos_.begin(), aciertos_.end(), actual < 0 ? 0 : actual,
                             [](uint32_t a, long long b) { return static_cast<long long>(a) < b; });
  Ve(it == aciertos_.begin() || actual < 0 ? aciertos_.back() : *(it - 1));
}

void Navegador::Ve(size_t linea) {
  if (modelo_->FilaDeLinea(linea) < 0) {
    // A hit the filter hides: the filter goes, the hit is shown.
    edSegmentos_->blockSignals(true);
    edSegmentos_->clear();
    edSegmentos_->blockSignals(false);
    modelo_->QuitaFiltro();
  }
  // The row is looked up again because removing the filter renumbers rows.
  const QModelIndex i = modelo_->index(modelo_->FilaDeLinea(linea), 0);
  lista_->setCurrentIndex(i);
  lista_->scrollTo(i, QAbstractItemView::PositionAtCenter);
  PonCuenta();
}

bool Navegador::VeALinea(size_t numero) {
  // numero is 1-based as typed; 0 or past the end is refused.
  if (numero < 1 || numero > modelo_->Lineas().size()) return false;
  Ve(numero - 1);
  return true;
}

void Navegador::Filtra(const QString& codigos) {
  // Read before the filter changes, because rows are renumbered after it.
  const long long actual = LineaActual();
  // Text with no codes gives an empty list, which removes the filter.
  const std::vector<std::string> lista = CodigosDeFiltro(uf::ACp1252(codigos));
  if (lista.empty())
    modelo_->QuitaFiltro();
  else
    modelo_->PonFiltro(LineasDeSegmentos(modelo_->Lineas(), lista));
  // Stay on the same line when it is still shown.
  if (actual >= 0) {
    const int fila = modelo_->FilaDeLinea(static_cast<size_t>(actual));
    if (fila >= 0) {
      lista_->setCurrentIndex(modelo_->index(fila, 0));
      lista_->scrollTo(modelo_->index(fila, 0), QAbstractItemView::PositionAtCenter);
    }
  }
  Actualiza();
}

long long Navegador::LineaActual() const {
  const QModelIndex i = lista_->currentIndex();
  // -1 means no current line: an invalid index or a row beyond the model's rows.
  if (!i.isValid() || i.row() >= modelo_->rowCount()) return -1;
  return static_cast<long long>(modelo_->LineaDeFila(i.row()));
}

void Navegador::PonCuenta() {
  if (buscado_.isEmpty()) {
    lbCuenta_->clear();
    return;
  }
  if (aciertos_.empty()) {
    lbCuenta_->setText(QStringLiteral("sin coincidencias"));
    return;
  }
  const long long actual = LineaActual();
  const auto it =
      std::lower_bound(aciertos_.begin(), aciertos_.end(), static_cast<uint32_t>(std::max(0LL, actual)));
  if (actual >= 0 && it != aciertos_.end() && *it == actual)
    lbCuenta_->setText(QStringLiteral("%1 de %2").arg(it - aciertos_.begin() + 1).arg(aciertos_.size()));
  else
    lbCuenta_->setText(QStringLiteral("%1 l\u00EDneas").arg(aciertos_.size()));
}

void Navegador::Actualiza() {
  const size_t total = modelo_->Lineas().size();
  const long long actual = LineaActual();
  QString texto = QStringLiteral("%1 l\u00EDneas").arg(total);
  if (modelo_->Filtrado()) texto += QStringLiteral(" (%1 mostradas)").arg(modelo_->rowCount());
  if (actual >= 0) {
    texto += QStringLiteral("   L\u00EDnea %1").arg(actual + 1);
    texto += QStringLiteral("   Segmento %1").arg(uf::DeCp1252(Segmento(modelo_->Lineas()[actual])));
  }
  estado_->setText(texto);
  PonCuenta();
  // Rebuilding only on a change of line keeps the chosen field selected across other refreshes.
  if (actual != mostrada_) MuestraCampos();
}

void Navegador::MuestraCampos() {
  const long long actual = LineaActual();
  mostrada_ = actual;
  twCampos_->setRowCount(0);
  // Clearing the rows also clears the shading; it is set again when a row is chosen.
  delegado_->PonCampo(0, 0);
  if (actual < 0) {
    lbSegmento_->setText(QStringLiteral("Ninguna l\u00EDnea elegida"));
    return;
  }
  const std::string_view linea = modelo_->Lineas()[actual];
  const std::string_view segmento = Segmento(linea);
  const std::vector<DefCampo> campos = CamposDe(segmento);
  lbSegmento_->setText(QStringLiteral("L\u00EDnea %1, segmento %2, %3 caracteres")
                           .arg(actual + 1)
                           .arg(uf::DeCp1252(segmento))
                           .arg(linea.size()));
  struct Fila {
    QString nombre;
    size_t desde, hasta;
  };
  std::vector<Fila> filas;
  filas.push_back({QStringLiteral("Segmento"), 1, 3});
  size_t cubierto = 3;  // positions 1..cubierto are shown by some row
  // Adds a grey row for uncovered positions up to hasta: with 1-10 covered and a field starting at
  // 15 it adds "posiciones 11-14".
  const auto hueco = [&](size_t hasta) {
    if (hasta > cubierto)
      filas.push_back({QStringLiteral("posiciones %1-%2").arg(cubierto + 1).arg(hasta), cubierto + 1, hasta});
  };
  for (const DefCampo& c : campos) {
    if (c.desde > cubierto + 1) hueco(c.desde - 1);
    // Only a gap row may come first, because positions 1-3 are already the segment row.
    if (c.hasta <= 3) continue;  // within the segment code
    filas.push_back({uf::DeCp1252(c.nombre), c.desde, c.hasta});
    // max keeps an earlier, longer field from being shrunk back by a shorter one.
    cubierto = std::max(cubierto, c.hasta);
  }
  // Covers positions past the last field up to the line's length; nothing is added when the line
  // is no longer than what is covered.
  hueco(linea.size());
  twCampos_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const Fila& f = filas[i];
    auto* nombre = new QTableWidgetItem(f.nombre);
    auto* posiciones = new QTableWidgetItem(
        f.desde == f.hasta ? QString::number(f.desde) : QStringLiteral("%1-%2").arg(f.desde).arg(f.hasta));
    // The range is kept as numbers for the shading and for click lookups.
    posiciones->setData(Qt::UserRole, qulonglong(f.desde));
    posiciones->setData(Qt::UserRole + 1, qulonglong(f.hasta));
    // The quotes make leading and trailing blanks in the value visible.
    auto* valor = new QTableWidgetItem(QLatin1Char('"') + uf::DeCp1252(Posiciones(linea, f.desde, f.hasta)) +
                                       QLatin1Char('"'));
    // Gap rows are told apart by their name prefix and greyed; only real fields get a tooltip.
    if (f.nombre.startsWith(QStringLiteral("posiciones"))) {
      nombre->setForeground(twCampos_->palette().color(QPalette::PlaceholderText));
    } else {
      for (const DefCampo& c : campos)
        if (c.desde == f.desde && c.hasta == f.hasta && uf::DeCp1252(c.nombre) == f.nombre)
          nombre->setToolTip(uf::DeCp1252(c.detalle));
    }
    twCampos_->setItem(i, 0, nombre);
    twCampos_->setItem(i, 1, posiciones);
    twCampos_->setItem(i, 2, valor);
  }
}

void Navegador::SeleccionaPosicion(size_t posicion) {
  // The narrowest field holding the position, so that ClaseElemento wins over CodigoElemento.
  int mejor = -1;
  size_t ancho = SIZE_MAX;
  for (int i = 0; i < twCampos_->rowCount(); ++i) {
    const size_t desde = twCampos_->item(i, 1)->data(Qt::UserRole).toULongLong();
    const size_t hasta = twCampos_->item(i, 1)->data(Qt::UserRole + 1).toULongLong();
    // Only a strictly narrower range wins, so ties keep the earlier row; position 5 within fields
    // 4-9 and 5-6 picks 5-6.
    if (posicion >= desde && posicion <= hasta && hasta - desde < ancho) {
      mejor = i;
      ancho = hasta - desde;
    }
  }
  // setCurrentCell emits currentCellChanged, which shades the field.
  if (mejor >= 0) twCampos_->setCurrentCell(mejor, 0);
}

bool Navegador::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == vista_ && e->type() == QEvent::MouseButtonRelease) {
    const auto* m = static_cast<QMouseEvent*>(e);
    const QModelIndex i = lista_->indexAt(m->position().toPoint());
    if (i.isValid()) {
      const size_t posicion = delegado_->PosicionEn(QFontMetrics(lista_->font()), lista_->visualRect(i),
                                                    m->position().toPoint().x());
      // Position 0 is a gutter click and leaves the chosen field as it is.
      if (posicion > 0) SeleccionaPosicion(posicion);
    }
  }
  // The event is passed on, so the list still handles the click normally.
  return QObject::eventFilter(objeto, e);
}

}  // namespace fan
