/*
 * Draws a ruler in three bands over a scrolling line view: a scale, the column names and the
 * column types. The ruler edits the boundaries of an EdicionColumnas with the mouse: a press in
 * the scale adds a boundary, dragging an inner one moves it, a double click removes it, and any
 * other press selects a column. Pixel positions come from the view's text origin and the width of
 * a 0, and the ruler repaints on horizontal scroll so its ticks stay over the characters.
 * PanelColumnas puts the ruler under a row of name, type and button controls and builds the
 * EdicionColumnas from its own copy of a ListadoLimpio. The ruler reports changes through
 * alCambiar and alSeleccionar, and Aplicar passes an edited copy to alAplicar.
 */
#include "converter/gui/regla_columnas.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "shared/core/codigos.h"
#include "shared/qt/texto_qt.h"

namespace conv {

namespace {

// Combo index 0 is kDouble, which the panel reads as numeric.
const QString kDouble = QStringLiteral("Double");
const QString kChar = QStringLiteral("Char");

}  // namespace

// ---- The ruler ---------------------------------------------------------------------------------

ReglaColumnas::ReglaColumnas(QAbstractScrollArea* lineas, QWidget* padre) : QWidget(padre), lineas_(lineas) {
  setObjectName("reglaColumnas");
  // Uses the view's font so that one character is as wide here as in the lines.
  setFont(lineas->font());
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setToolTip(QStringLiteral(
      "Clic en la escala: nueva columna. Arrastrar una línea: moverla. Doble clic en una línea: quitarla. "
      "Clic en una columna: elegirla para cambiar su nombre o su tipo."));
  // Origen subtracts the scroll value, so every scroll needs a repaint.
  connect(lineas->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

void ReglaColumnas::Pon(EdicionColumnas* edicion) {
  edicion_ = edicion;
  // Column 1 is selected when there is something to edit; 0 means no selection.
  seleccionada_ = edicion ? 1 : 0;
  arrastrado_ = 0;
  update();
}

void ReglaColumnas::Selecciona(int k) {
  if (!edicion_) return;
  seleccionada_ = std::clamp(k, 1, edicion_->Columnas());
  update();
  if (alSeleccionar) alSeleccionar(seleccionada_);
}

int ReglaColumnas::AnchoLetra() const {
  // At least 1 pixel, so divisions by the character width never divide by zero.
  return std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')));
}

// Where the view draws the first character of a line, in the ruler's coordinates: its viewport's
// left edge, plus the item's text margin, less its horizontal scroll.
int ReglaColumnas::Origen() const {
  const QWidget* vista = lineas_->viewport();
  const int margen = vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lineas_) + 1;
  // Both corners are mapped to the window, so the difference is the view's offset from the ruler
  // whatever widgets lie between them.
  return vista->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x() + margen -
         lineas_->horizontalScrollBar()->value();
}

// The pixel at the right edge of character p, where boundary p is drawn; with origin 10 and width
// 8, XDe(3) = 34.
int ReglaColumnas::XDe(int p) const { return Origen() + p * AnchoLetra(); }

int ReglaColumnas::AltoBanda() const { return QFontMetrics(font()).height() + 2; }

QSize ReglaColumnas::sizeHint() const { return QSize(200, 3 * AltoBanda() + 2); }

// Rounds to the nearest boundary and counts it as near within max(3, w/3) pixels. With w = 8 and x
// 13 pixels past the origin, 13/8 = 1.625 rounds to 2, and |13 - 16| = 3 is near.
int ReglaColumnas::PosicionCercana(int x, bool* cerca) const {
  const int w = AnchoLetra();
  const int p = static_cast<int>(std::lround(static_cast<double>(x - Origen()) / w));
  if (cerca) *cerca = std::abs(x - XDe(p)) <= std::max(3, w / 3);
  return p;
}

int ReglaColumnas::PosicionEn(int x) const {
  // The 1-based character under x: 13 pixels past the origin with w = 8 gives floor(1.625) + 1 =
  // 2.
  return static_cast<int>(std::floor(static_cast<double>(x - Origen()) / AnchoLetra())) + 1;
}

void ReglaColumnas::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const QPalette& pal = palette();
  g.fillRect(rect(), pal.color(QPalette::Button));
  if (!edicion_) return;
  // Only over the view's text area, not beside its frame or scroll bar.
  const QWidget* vista = lineas_->viewport();
  const int bordeVista = vista->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
  g.setClipRect(QRect(bordeVista, 0, vista->width(), height()));
  const int w = AnchoLetra();
  const int h = AltoBanda();
  const QFontMetrics fm(font());
  // The first visible position, above 0 only when the view is scrolled so that the origin lies
  // left of the ruler.
  const int izquierda = std::max(0, (0 - Origen()) / w);
  // Ticks stop at the edit's Fin or at the ruler's right edge, whichever comes first.
  const int derecha = std::min(edicion_->Fin(), (width() - Origen()) / w + 1);

  // Scale: a tick for every position, longer every 5, the number every 10.
  g.setPen(pal.color(QPalette::ButtonText));
  for (int p = std::max(1, izquierda); p <= derecha; ++p) {
    // Half a character left of the boundary puts the tick in the middle of character p.
    const int x = XDe(p) - w / 2;
    // Tick lengths are h/2 every 10 positions, h/3 every 5 and h/6 otherwise.
    const int largo = p % 10 == 0 ? h / 2 : p % 5 == 0 ? h / 3 : h / 6;
    g.drawLine(x, h - largo, x, h - 1);
    if (p % 10 == 0)
      g.drawText(QRect(x - 3 * w, 0, 6 * w, h - h / 2), Qt::AlignHCenter | Qt::AlignTop, QString::number(p));
  }
  g.drawLine(0, h - 1, width(), h - 1);

  // Names and types, one cell per column.
  for (int k = 1; k <= edicion_->Columnas(); ++k) {
    const int x0 = XDe(edicion_->Limites()[k - 1]), x1 = XDe(edicion_->Limites()[k]);
    // Cells wholly outside the ruler are skipped.
    if (x1 < 0 || x0 > width()) continue;
    const QRect nombre(x0, h, x1 - x0, h), tipo(x0, 2 * h, x1 - x0, h);
    QColor fondo = k == seleccionada_
                       ? pal.color(QPalette::Highlight)
                       : (k % 2 ? pal.color(QPalette::Base) : pal.color(QPalette::AlternateBase));
    g.fillRect(nombre.united(tipo), fondo);
    g.setPen(k == seleccionada_ ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    const QRect texto = nombre.adjusted(3, 0, -2, 0);
    QFont f = font();
    // A name for which NombrePropio holds is drawn in bold.
    f.setBold(edicion_->NombrePropio(k));
    g.setFont(f);
    g.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(uf::DeCp850(edicion_->Nombre(k)), Qt::ElideRight, texto.width()));
    g.setFont(font());
    const QString t = edicion_->Numerica(k) ? kDouble : kChar;
    g.drawText(tipo.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
               fm.horizontalAdvance(t) <= tipo.width() - 5 ? t : t.left(1));
  }

  // Boundaries across all three bands; the one being dragged stands out.
  for (int i = 1; i < static_cast<int>(edicion_->Limites().size()); ++i) {
    const int x = XDe(edicion_->Limites()[i]);
    // A 2-pixel margin keeps lines drawn right at the edges.
    if (x < -2 || x > width() + 2) continue;
    g.setPen(QPen(i == arrastrado_ ? QColor(0, 90, 200) : QColor(170, 20, 20), i == arrastrado_ ? 3 : 2));
    g.drawLine(x, 0, x, height());
  }
}

void ReglaColumnas::mousePressEvent(QMouseEvent* e) {
  if (!edicion_ || e->button() != Qt::LeftButton) return;
  const int x = static_cast<int>(e->position().x());
  bool cerca = false;
  const int p = PosicionCercana(x, &cerca);
  // Only a boundary strictly between 0 and Columnas() can be dragged, so the outer edges stay
  // fixed.
  if (const int i = edicion_->LimiteEn(p); cerca && i && i < edicion_->Columnas()) {
    arrastrado_ = i;
    update();
    return;
  }
  // Only a press in the scale band at a free position adds a boundary. The column to its right
  // becomes selected and the new boundary is dragged at once, so a single press and drag places
  // it.
  if (e->position().y() < AltoBanda() && edicion_->AnadeLimite(p)) {
    seleccionada_ = edicion_->ColumnaEn(p + 1);
    arrastrado_ = edicion_->LimiteEn(p);
    update();
    if (alCambiar) alCambiar();
    return;
  }
  // Any other press selects the column holding the character under the pointer.
  Selecciona(edicion_->ColumnaEn(PosicionEn(x)));
}

void ReglaColumnas::mouseMoveEvent(QMouseEvent* e) {
  if (!edicion_) return;
  const int x = static_cast<int>(e->position().x());
  // When nothing is being dragged, the pointer only shows whether it is over a movable boundary.
  if (!arrastrado_) {
    bool cerca = false;
    const int i = edicion_->LimiteEn(PosicionCercana(x, &cerca));
    setCursor(cerca && i && i < edicion_->Columnas() ? Qt::SplitHCursor : Qt::ArrowCursor);
    return;
  }
  // Repaints and notifies only when MueveLimite reports that the boundary moved.
  if (edicion_->MueveLimite(arrastrado_, PosicionCercana(x, nullptr))) {
    update();
    if (alCambiar) alCambiar();
  }
}

void ReglaColumnas::mouseReleaseEvent(QMouseEvent*) {
  arrastrado_ = 0;
  update();
}

void ReglaColumnas::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!edicion_ || e->button() != Qt::LeftButton) return;
  bool cerca = false;
  const int p = PosicionCercana(static_cast<int>(e->position().x()), &cerca);
  const int i = edicion_->LimiteEn(p);
  // Nothing changes unless the pointer is near a boundary and QuitaLimite accepts removing it.
  if (!cerca || !i || !edicion_->QuitaLimite(i)) return;
  arrastrado_ = 0;
  // Selects the column at the removed boundary, capped at the new column count.
  seleccionada_ = std::min(i, edicion_->Columnas());
  update();
  if (alCambiar) alCambiar();
}

// ---- The panel ---------------------------------------------------------------------------------

PanelColumnas::PanelColumnas(QAbstractScrollArea* lineas, QWidget* padre) : QWidget(padre) {
  setObjectName("panelColumnas");
  // Created without a parent; adding it to the layout below makes it the panel's child.
  regla_ = new ReglaColumnas(lineas);
  lbColumna_ = new QLabel;
  lbColumna_->setObjectName("lbColumna");
  edNombre_ = new QLineEdit;
  edNombre_->setObjectName("edNombreColumna");
  edNombre_->setPlaceholderText(QStringLiteral("nombre del título"));
  auto* lbNombre = new QLabel(QStringLiteral("&Nombre"));
  lbNombre->setBuddy(edNombre_);
  cbTipo_ = new QComboBox;
  cbTipo_->setObjectName("cbTipoColumna");
  // The order matters: index 0 means numeric here, in the type handler and in Refresca.
  cbTipo_->addItems({kDouble, kChar});
  auto* lbTipo = new QLabel(QStringLiteral("&Tipo"));
  lbTipo->setBuddy(cbTipo_);
  bnDetectar_ = new QPushButton(QStringLiteral("&Detectar de nuevo"));
  bnDetectar_->setObjectName("bnDetectar");
  bnDetectar_->setToolTip(
      QStringLiteral("Busca otra vez las columnas sin contar las líneas hechas solo de blancos y de "
                     "caracteres de regla (- = _ ─ ═)"));
  bnAplicar_ = new QPushButton(QStringLiteral("A&plicar"));
  bnAplicar_->setObjectName("bnAplicar");
  bnAplicar_->setToolTip(
      QStringLiteral("Escribe estas columnas en Schema.ini y vuelve a ejecutar la consulta"));

  auto* fila = new QHBoxLayout;
  fila->addWidget(lbColumna_);
  fila->addSpacing(8);
  fila->addWidget(lbNombre);
  fila->addWidget(edNombre_, 1);
  fila->addWidget(lbTipo);
  fila->addWidget(cbTipo_);
  fila->addSpacing(16);
  fila->addWidget(bnDetectar_);
  fila->addWidget(bnAplicar_);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addLayout(fila);
  l->addWidget(regla_);

  regla_->alCambiar = [this] { Refresca(); };
  regla_->alSeleccionar = [this](int) { Refresca(); };
  // textEdited fires only on typing, not when Refresca calls setText, so refreshing never writes a
  // name back.
  connect(edNombre_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!edicion_ || !regla_->Seleccionada()) return;
    edicion_->PonNombre(regla_->Seleccionada(),
                        uf::DesdeUtf8(t.trimmed().toStdString(), uf::CodePage::kCp850));
    regla_->update();
  });
  // activated fires only on a user choice, not on setCurrentIndex in Refresca.
  connect(cbTipo_, &QComboBox::activated, this, [this](int i) {
    if (!edicion_ || !regla_->Seleccionada()) return;
    edicion_->PonNumerica(regla_->Seleccionada(), i == 0);
    regla_->update();
  });
  connect(bnDetectar_, &QPushButton::clicked, this, [this] { Redetecta(); });
  connect(bnAplicar_, &QPushButton::clicked, this, [this] { Aplicar(); });
  Vacia();
}

void PanelColumnas::Pon(const ListadoLimpio& r) {
  // The ruler is detached and the edit destroyed before listado_ is replaced, so the ruler never
  // points at a dead edit and the edit is always built from the current copy.
  regla_->Pon(nullptr);
  edicion_.reset();
  listado_ = r;
  edicion_.emplace(*listado_);
  regla_->Pon(&*edicion_);
  Refresca();
}

void PanelColumnas::Vacia() {
  regla_->Pon(nullptr);
  edicion_.reset();
  listado_.reset();
  Refresca();
}

void PanelColumnas::Refresca() {
  const bool hay = edicion_.has_value();
  // The inputs are usable only while there is an edit.
  for (QWidget* w : std::initializer_list<QWidget*>{edNombre_, cbTipo_, bnDetectar_, bnAplicar_})
    w->setEnabled(hay);
  const int k = regla_->Seleccionada();
  if (!hay || !k) {
    lbColumna_->setText(QStringLiteral("Columna"));
    edNombre_->clear();
    return;
  }
  // With boundaries {0, 4, 1500}, column 2 spans positions 5 to 1500.
  const int inicio = edicion_->Limites()[k - 1] + 1, fin = edicion_->Limites()[k];
  lbColumna_->setText(QStringLiteral("Columna %1 de %2 (posiciones %3 a %4)")
                          .arg(k)
                          .arg(edicion_->Columnas())
                          .arg(inicio)
                          .arg(fin));
  // A name for which NombrePropio holds fills the field; otherwise the name shows only as
  // placeholder text.
  edNombre_->setText(edicion_->NombrePropio(k) ? uf::DeCp850(edicion_->Nombre(k)) : QString());
  edNombre_->setPlaceholderText(uf::DeCp850(edicion_->Nombre(k)));
  cbTipo_->setCurrentIndex(edicion_->Numerica(k) ? 0 : 1);
}

void PanelColumnas::Redetecta() {
  if (!edicion_) return;
  edicion_->Redetecta();
  // Detection may change the column count, so column 1 is selected again.
  regla_->Selecciona(1);
  Refresca();
}

void PanelColumnas::Aplicar() {
  if (!edicion_ || !alAplicar) return;
  // Works on a copy, so listado_ and the edit stay as they are for further changes.
  ListadoLimpio r = *listado_;
  edicion_->AplicaA(r);
  alAplicar(r);
}

}  // namespace conv
