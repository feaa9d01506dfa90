/*
 * Builds the two pages beside the list and fills them on request. PaginaDiferencias::Pon first
 * empties the table, counts rows and marked totals over all blocks, writes a summary, then fills
 * seven cells per row and tints the marked ones. PaginaResultados keeps two copies of what Anade
 * receives: the raw Windows-1252 bytes with CRLF breaks in texto_, which Guarda writes to disk,
 * and a converted copy appended to a read-only fixed-width box, which Busca searches with
 * wrap-around. The page's F3, Shift+F3 and Ctrl+F act only while the focus is inside the page.
 */
#include "fantool/gui/paginas.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "fantool/core/lineas.h"
#include "shared/core/error.h"
#include "shared/qt/manejador.h"
#include "shared/qt/texto_qt.h"

namespace fan {

namespace {

// Asks for Courier New, and if the font that resolves is not fixed-pitch (for instance when
// Courier New is not installed), falls back to the system's fixed font.
QFont Fija() {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  if (!QFontInfo(f).fixedPitch()) f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  return f;
}

// Cents become units before formatting: 12345 gives 123.45, which is written with the separators
// in "sep". The formatter's bytes are read as Windows-1252.
QString Importe(int64_t centimos, uf::Separadores sep) {
  return uf::DeCp1252(uf::FormateaImporte(static_cast<double>(centimos) / 100.0, sep));
}

}  // namespace

// Seven columns; the last, Diferencia, is presented minus computed. Concepto stretches to fill the
// width and every other column fits its contents.
PaginaDiferencias::PaginaDiferencias(QWidget* padre) : QWidget(padre) {
  setObjectName("pgDiferencias");
  auto* columna = new QVBoxLayout(this);
  lbResumen_ = new QLabel(
      QStringLiteral("Pulse \u00ABComprobar\u00BB para comparar los totales del fichero con los calculados."),
      this);
  lbResumen_->setObjectName("lbResumenDiferencias");
  twDiferencias_ = new QTableWidget(0, 7, this);
  twDiferencias_->setObjectName("twDiferencias");
  twDiferencias_->setHorizontalHeaderLabels({QStringLiteral("Empresa"), QStringLiteral("C\u00F3digo"),
                                             QStringLiteral("Importe"), QStringLiteral("Concepto"),
                                             QStringLiteral("Presentado"), QStringLiteral("Calculado"),
                                             QStringLiteral("Diferencia")});
  twDiferencias_->horizontalHeaderItem(6)->setToolTip(QStringLiteral("Presentado menos calculado"));
  twDiferencias_->verticalHeader()->hide();
  twDiferencias_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  twDiferencias_->setSelectionBehavior(QAbstractItemView::SelectRows);
  twDiferencias_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  twDiferencias_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  columna->addWidget(lbResumen_);
  columna->addWidget(twDiferencias_, 1);
}

void PaginaDiferencias::Pon(const std::vector<BloqueDiferencias>& bloques, uf::Separadores sep) {
  // Clearing first means a call with no rows leaves the table empty rather than showing the
  // previous check.
  twDiferencias_->setRowCount(0);
  marcadas_ = 0;
  size_t filas = 0;
  // A first pass counts the rows so the row count can be set once before any cell is filled.
  for (const auto& b : bloques) {
    marcadas_ += b.Marcadas();
    filas += b.filas.size();
  }
  if (filas == 0) {
    lbResumen_->setText(
        QStringLiteral("El fichero no presenta ninguno de los totales que calcula la comprobaci\u00F3n."));
    return;
  }
  // One marked total reads "1 total"; any other count uses "totales".
  lbResumen_->setText(
      marcadas_ == 0
          ? QStringLiteral("Todos los totales presentados coinciden con los calculados.")
          : QStringLiteral("%1 %2 con una diferencia de al menos un c\u00E9ntimo (arriba, marcados).")
                .arg(marcadas_)
                .arg(marcadas_ == 1 ? QStringLiteral("total") : QStringLiteral("totales")));
  twDiferencias_->setRowCount(static_cast<int>(filas));
  int fila = 0;
  // Light red background for the marked rows.
  const QColor fondo(255, 205, 205);
  for (const auto& b : bloques) {
    for (const auto& f : b.filas) {
      const QString celdas[] = {
          uf::DeCp1252(b.empresa) + QStringLiteral(" (l\u00EDnea %1)").arg(b.primeraLinea),
          uf::DeCp1252(f.codigo),
          uf::DeCp1252(f.importe),
          uf::DeCp1252(f.concepto),
          Importe(f.presentado, sep),
          Importe(f.calculado, sep),
          Importe(f.Diferencia(), sep),
      };
      for (int c = 0; c < 7; ++c) {
        auto* item = new QTableWidgetItem(celdas[c]);
        // Columns 4 to 6 hold amounts and are right-aligned.
        if (c >= 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (f.Marcada()) {
          item->setBackground(fondo);
          QFont negrita = item->font();
          negrita.setBold(true);
          // Every cell of a marked row gets the background, but only the difference cell is bold.
          if (c == 6) item->setFont(negrita);
        }
        // Each cell stores its row's marked flag under Qt::UserRole, so the flag can be read from
        // any cell without looking at its colour.
        item->setData(Qt::UserRole, f.Marcada());
        twDiferencias_->setItem(fila, c, item);
      }
      ++fila;
    }
  }
}

// "dialogos" is kept by reference, so it must outlive the page.
PaginaResultados::PaginaResultados(uf::Dialogos& dialogos, QWidget* padre)
    : QWidget(padre), dialogos_(dialogos) {
  setObjectName("pgResultados");
  auto* columna = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  auto* lbBuscar = new QLabel(QStringLiteral("Buscar:"), this);
  edBuscar_ = new QLineEdit(this);
  edBuscar_->setObjectName("edBuscarResultados");
  edBuscar_->setClearButtonEnabled(true);
  edBuscar_->setToolTip(QStringLiteral("Siguiente: Intro o F3; anterior: May\u00FAs+F3"));
  lbBuscar->setBuddy(edBuscar_);
  auto* bnGuardar = new QPushButton(QStringLiteral("&Guardar como texto..."), this);
  bnGuardar->setObjectName("bnGuardarResultados");
  fila->addWidget(lbBuscar);
  fila->addWidget(edBuscar_, 1);
  fila->addWidget(bnGuardar);
  txResultados_ = new QPlainTextEdit(this);
  txResultados_->setObjectName("txResultados");
  txResultados_->setReadOnly(true);
  txResultados_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txResultados_->setFont(Fija());
  txResultados_->setPlaceholderText(
      QStringLiteral("Aqu\u00ED quedan los textos que muestran las operaciones, con su hora."));
  columna->addLayout(fila);
  columna->addWidget(txResultados_, 1);

  connect(edBuscar_, &QLineEdit::returnPressed, this, [this] { Busca(edBuscar_->text()); });
  connect(bnGuardar, &QPushButton::clicked, this, uf::Manejador(dialogos_, [this] { Guarda(); }));
  // WidgetWithChildrenShortcut keeps F3 to this page, so the main page's own F3 search does not
  // fire here.
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(f3, &QShortcut::activated, this, [this] { Busca(edBuscar_->text()); });
  auto* f3atras = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this, nullptr, nullptr,
                                Qt::WidgetWithChildrenShortcut);
  // Shift+F3 repeats the same text backwards.
  connect(f3atras, &QShortcut::activated, this, [this] { Busca(edBuscar_->text(), true); });
  auto* ctrlF = new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  // Ctrl+F selects the old text so typing replaces it.
  connect(ctrlF, &QShortcut::activated, this, [this] {
    edBuscar_->setFocus();
    edBuscar_->selectAll();
  });
}

// For operacion "Nivelar" and texto "x", the block is "---- 10:15:02  Nivelar ----\r\nx\r\n\r\n":
// the text is closed with CRLF if needed, then one blank line separates it from the next block.
void PaginaResultados::Anade(const std::string& operacion, const std::string& texto) {
  std::string bloque = "---- " + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString() +
                       "  " + operacion + " ----\r\n" + texto;
  if (!bloque.ends_with("\r\n")) bloque += "\r\n";
  bloque += "\r\n";
  texto_ += bloque;
  QString mostrado = uf::DeCp1252(bloque);
  // The box gets LF breaks. The last break is dropped because appendPlainText adds its own
  // paragraph, so "x\n\n" becomes "x\n": paragraphs "x" and one empty line.
  mostrado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (mostrado.endsWith('\n')) mostrado.chop(1);
  txResultados_->appendPlainText(mostrado);
}

void PaginaResultados::Guarda() {
  const auto ruta = dialogos_.GuardaFichero("Guardar resultados", "resultados.txt", "Texto (*.txt)");
  // A cancelled dialog writes nothing.
  if (!ruta) return;
  ListaFAN::DesdeBytes(texto_).Guarda(*ruta);
}

bool PaginaResultados::Busca(const QString& buscado, bool atras) {
  // An empty search text finds nothing and leaves the cursor where it is.
  if (buscado.isEmpty()) return false;
  const QTextDocument::FindFlags opciones = atras ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  // Without FindCaseSensitively, QPlainTextEdit::find ignores case.
  if (txResultados_->find(buscado, opciones)) return true;
  // Round to the other end and try once more.
  QTextCursor c = txResultados_->textCursor();
  // On a second miss the cursor is left at this end of the text.
  c.movePosition(atras ? QTextCursor::End : QTextCursor::Start);
  txResultados_->setTextCursor(c);
  return txResultados_->find(buscado, opciones);
}

}  // namespace fan
