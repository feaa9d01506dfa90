/*
 * Implements the message boxes and file dialogs with Qt. Pregunta, Aviso and Informacion first
 * turn Windows-1252 text into a QString with TextoCaja and test it with EnColumnas: ordinary text
 * goes to a QMessageBox, wide or long text to CajaColumnas, a hand-built dialog with a fixed-pitch
 * view that scrolls. Questions install FiltroSinEscape and show the dialog again until Yes or No
 * is pressed. File dialogs take titles and filters from Windows-1252 and paths in the system's
 * path bytes, and give no value when the user cancels.
 */
#include "shared/qt/dialogos_qt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "shared/qt/texto_qt.h"

namespace uf {

namespace {

// Title of the question and warning boxes; information and error boxes carry the program's name
// instead.
const QString kTitulo = QStringLiteral("Atención");

// Swallows Escape and the window's close request, so that only Yes or No closes the question.
class FiltroSinEscape : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* obj, QEvent* ev) override {
    // Escape is swallowed whatever permitir holds, so it never rejects the dialog.
    if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape) return true;
    // The close request is refused while permitir is false; every other event goes on to the
    // normal handling.
    if (ev->type() == QEvent::Close && !permitir) {
      ev->ignore();
      return true;
    }
    return QObject::eventFilter(obj, ev);
  }
  // When true, close requests reach the window.
  bool permitir = false;
};

// Whether a text is laid out in fixed columns (a report): a line wider than a sentence, or more
// lines than a message box can show on a screen (a long list of month patterns).
bool EnColumnas(const QString& texto) {
  qsizetype filas = 0;
  // Each piece between breaks is a row, so a text ending in "\n" has one more, empty row. Example:
  // one 120-character line gives true at once; 31 lines of 40 characters give true after the loop,
  // and 30 give false.
  for (const QStringView linea : QStringView(texto).split(u'\n')) {
    if (linea.size() > 80) return true;
    ++filas;
  }
  return filas > 30;
}

// A text in fixed columns, which a message box would wrap in a proportional font, is shown whole in
// a read-only fixed-pitch view that scrolls, beside the box's icon and above its buttons. With
// "soloBotones" (the question) only a button closes it. Gives the button pressed, or NoButton.
QMessageBox::StandardButton CajaColumnas(QWidget* padre, const char* nombre, QMessageBox::Icon icono,
                                         const QString& titulo, const QString& texto,
                                         QDialogButtonBox::StandardButtons botones, bool soloBotones) {
  QDialog caja(padre);
  caja.setObjectName(nombre);
  caja.setWindowTitle(titulo);
  if (soloBotones) caja.setWindowFlag(Qt::WindowCloseButtonHint, false);
  auto* imagen = new QLabel(&caja);
  // Indexed by QMessageBox::Icon's values (NoIcon 0 to Question 4); slot 0 is never read, since
  // NoIcon leaves the picture empty.
  const QStyle::StandardPixmap iconos[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxInformation,
                                           QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                           QStyle::SP_MessageBoxQuestion};
  const int tam = caja.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &caja);
  if (icono != QMessageBox::NoIcon)
    imagen->setPixmap(caja.style()->standardIcon(iconos[icono], nullptr, &caja).pixmap(tam, tam));
  imagen->setAlignment(Qt::AlignTop);
  // A closing paragraph of ordinary width (the question itself) stays in sight below the view.
  QString columnasTexto = texto, cierre;
  // Only the part from the last blank line on is tested; texto.mid(corte) still starts with the
  // two breaks, which add two empty rows. For "table\n\nContinue?" the view gets "table" and the
  // label gets "Continue?".
  if (const qsizetype corte = texto.lastIndexOf(QStringLiteral("\n\n"));
      corte >= 0 && !EnColumnas(texto.mid(corte))) {
    columnasTexto = texto.left(corte);
    cierre = texto.mid(corte + 2);
  }
  auto* vista = new QPlainTextEdit(columnasTexto, &caja);
  vista->setObjectName("texto");
  vista->setReadOnly(true);
  vista->setLineWrapMode(QPlainTextEdit::NoWrap);
  vista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The widest line and the row count of what the view holds, to size it.
  qsizetype columnas = 0, filas = 0;
  for (const QStringView linea : QStringView(columnasTexto).split(u'\n')) {
    columnas = std::max(columnas, linea.size());
    ++filas;
  }
  const QFontMetrics fm(vista->font());
  const QScreen* pantalla = padre ? padre->screen() : QGuiApplication::primaryScreen();
  // Without any screen a 1280 by 900 area is assumed.
  const QRect zona = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1280, 900);
  // Room for the frame on both sides, a vertical scroll bar and a small margin, added to both
  // sizes.
  const int marco = 2 * vista->frameWidth() + vista->verticalScrollBar()->sizeHint().width() + 8;
  // The view asks for its widest line plus three characters, capped at 80% of the area's width,
  // and its rows plus one, capped at three quarters of its height. Example: 100 columns ask for
  // 103 widths of "x" plus the frame; on a 1280-pixel area the width stops at 1024.
  vista->setMinimumSize(
      std::min(fm.horizontalAdvance(QString(columnas + 3, QLatin1Char('x'))) + marco, zona.width() * 8 / 10),
      std::min(fm.lineSpacing() * static_cast<int>(filas + 1) + marco, zona.height() * 3 / 4));
  auto* fila = new QHBoxLayout;
  fila->addWidget(imagen);
  // Stretch 1: the view takes the room the icon leaves.
  fila->addWidget(vista, 1);
  auto* pie = new QDialogButtonBox(botones, &caja);
  auto* columna = new QVBoxLayout(&caja);
  columna->addLayout(fila, 1);
  if (!cierre.isEmpty()) {
    auto* pregunta = new QLabel(cierre, &caja);
    pregunta->setObjectName("cierre");
    pregunta->setTextFormat(Qt::PlainText);
    columna->addWidget(pregunta);
  }
  columna->addWidget(pie);

  QMessageBox::StandardButton pulsado = QMessageBox::NoButton;
  // Records the standard button pressed and ends exec; pulsado outlives every exec, so capturing
  // it by reference holds.
  QObject::connect(pie, &QDialogButtonBox::clicked, &caja, [&](QAbstractButton* b) {
    pulsado = static_cast<QMessageBox::StandardButton>(pie->standardButton(b));
    caja.accept();
  });
  // The default is the first button, replaced by Yes and then by Ok when the box has them, so
  // Enter answers Yes in the question.
  QPushButton* porDefecto =
      pie->buttons().isEmpty() ? nullptr : qobject_cast<QPushButton*>(pie->buttons()[0]);
  for (auto b : {QDialogButtonBox::Yes, QDialogButtonBox::Ok})
    if (pie->button(b)) porDefecto = pie->button(b);
  if (porDefecto) {
    porDefecto->setDefault(true);
    porDefecto->setFocus();
  }
  // Declared after caja, so it is destroyed before the dialog it filters; installed only for
  // questions.
  FiltroSinEscape filtro(&caja);
  if (soloBotones) caja.installEventFilter(&filtro);
  // With soloBotones, exec runs again until a button sets pulsado; otherwise a window closed
  // without a button gives NoButton.
  do caja.exec();
  while (soloBotones && pulsado == QMessageBox::NoButton);
  return pulsado;
}

}  // namespace

QString TextoCaja(const std::string& cp1252) { return DeCp1252(cp1252).replace("\r\n", "\n"); }

bool DialogosQt::Pregunta(const std::string& texto) {
  // A question too wide or too long for a message box goes to the column view; only Yes gives
  // true.
  if (const QString t = TextoCaja(texto); EnColumnas(t))
    return CajaColumnas(padre_, "Pregunta", QMessageBox::Question, kTitulo, t,
                        QDialogButtonBox::Yes | QDialogButtonBox::No, true) == QMessageBox::Yes;
  QMessageBox box(QMessageBox::Question, kTitulo, TextoCaja(texto), QMessageBox::Yes | QMessageBox::No,
                  padre_);
  box.setObjectName("Pregunta");
  // No title-bar close button, and with the filter neither Escape nor a close request answers the
  // question.
  box.setWindowFlag(Qt::WindowCloseButtonHint, false);
  FiltroSinEscape filtro(&box);
  box.installEventFilter(&filtro);
  QAbstractButton* pulsado = nullptr;
  // clickedButton is null or another button when the box closed without Yes or No, and then the
  // box is shown again.
  do {
    box.exec();
    pulsado = box.clickedButton();
  } while (pulsado != box.button(QMessageBox::Yes) && pulsado != box.button(QMessageBox::No));
  return pulsado == box.button(QMessageBox::Yes);
}

void DialogosQt::Aviso(const std::string& texto) {
  if (const QString t = TextoCaja(texto); EnColumnas(t)) {
    // Warnings carry the critical icon and the fixed title; the button pressed is not needed.
    CajaColumnas(padre_, "Aviso", QMessageBox::Critical, kTitulo, t, QDialogButtonBox::Ok, false);
    return;
  }
  QMessageBox box(QMessageBox::Critical, kTitulo, TextoCaja(texto), QMessageBox::Ok, padre_);
  box.setObjectName("Aviso");
  box.exec();
}

// Always the column view, even for text that EnColumnas would leave to a message box.
void DialogosQt::AvisoEnColumnas(const std::string& texto) {
  CajaColumnas(padre_, "Aviso", QMessageBox::Critical, kTitulo, TextoCaja(texto), QDialogButtonBox::Ok,
               false);
}

void DialogosQt::Informacion(const std::string& texto) {
  if (const QString t = TextoCaja(texto); EnColumnas(t)) {
    // Information has no icon and the program's name as title.
    CajaColumnas(padre_, "Informacion", QMessageBox::NoIcon, programa_, t, QDialogButtonBox::Ok, false);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, programa_, TextoCaja(texto), QMessageBox::Ok, padre_);
  box.setObjectName("Informacion");
  box.exec();
}

void DialogosQt::Error(const std::string& texto) {
  // Errors always use a plain message box, whatever the width or length of the text.
  QMessageBox box(QMessageBox::Critical, programa_, TextoCaja(texto), QMessageBox::Ok, padre_);
  box.setObjectName("Error");
  box.exec();
}

std::optional<std::string> DialogosQt::AbreFichero(const std::string& titulo, const std::string& carpeta,
                                                   const std::string& filtro) {
  const QString r = QFileDialog::getOpenFileName(padre_, DeCp1252(titulo), DeRuta(carpeta), DeCp1252(filtro));
  // An empty name means the dialog was cancelled.
  if (r.isEmpty()) return std::nullopt;
  return ARuta(r);
}

std::optional<std::string> DialogosQt::GuardaFichero(const std::string& titulo, const std::string& inicial,
                                                     const std::string& filtro) {
  // The programs replace the chosen file without a question of the dialog's own: the user has just
  // picked that name, and both callers write through a temporary file, so nothing is half-replaced.
  const QString r = QFileDialog::getSaveFileName(padre_, DeCp1252(titulo), DeRuta(inicial), DeCp1252(filtro),
                                                 nullptr, QFileDialog::DontConfirmOverwrite);
  if (r.isEmpty()) return std::nullopt;
  return ARuta(r);
}

std::optional<std::string> DialogosQt::GuardaFicheroTipo(const std::string& titulo,
                                                         const std::string& inicial,
                                                         const std::string& filtro, std::string& elegido) {
  QString tipo;
  const QString r = QFileDialog::getSaveFileName(padre_, DeCp1252(titulo), DeRuta(inicial), DeCp1252(filtro),
                                                 &tipo, QFileDialog::DontConfirmOverwrite);
  if (r.isEmpty()) return std::nullopt;
  // Without a reported filter the first one of the ";;" list is taken: for "Text (*.txt);;All (*)"
  // that is "Text (*.txt)". The chosen filter goes back in Windows-1252.
  elegido = tipo.isEmpty() ? filtro.substr(0, filtro.find(";;")) : ACp1252(tipo);
  return ARuta(r);
}

std::optional<std::string> DialogosQt::EligeCarpeta(const std::string& titulo, const std::string& carpeta) {
  // Empty when cancelled; the folder comes back in the system's path bytes.
  const QString r = QFileDialog::getExistingDirectory(padre_, DeCp1252(titulo), DeRuta(carpeta));
  if (r.isEmpty()) return std::nullopt;
  return ARuta(r);
}

}  // namespace uf
