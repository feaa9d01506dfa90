/*
 * Builds Tabulor's main window on VentanaBase: an export page with the input box, grid and export
 * button, a page with the loaded lines under the column panel, an SQL editor and an About page,
 * plus a Trabajo panel in the status bar for long work. Start-up either loads the first
 * command-line argument or reads the settings. Typing, browsing (button or F5), the recent menu
 * and drops lead to PonEntrada or CargaFichero; edEntradaChange loads the file the box names or
 * empties the pages. Handlers run through uf::Manejador or uf::EjecutaManejador, so their errors
 * show in the error box.
 */
#include "converter/gui/uprincipal.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "converter/consulta/esquema.h"
#include "converter/core/limpieza.h"
#include "converter/gui/iconos.h"
#include "converter/gui/modelo_lineas.h"
#include "converter/gui/regla_columnas.h"
#include "converter/gui/trabajo.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/ini.h"
#include "shared/qt/manejador.h"
#include "shared/qt/texto_qt.h"

namespace conv {

namespace {

// Starting size, also used to centre the window on the primary screen.
constexpr int kAncho = 913;
constexpr int kAlto = 587;

// The current folder with its trailing separator.
std::string CarpetaActual() {
  // An error or an empty path gives an empty string, so a bare name then stays bare in
  // LineaComandos.
  std::error_code e;
  std::string c = std::filesystem::current_path(e).string();
  if (e || c.empty()) return {};
  // The separator is added only when missing: /tmp/x becomes /tmp/x/, and / stays as it is.
  if (c.back() != '/') c += '/';
  return c;
}

// Listings line up only in a fixed-pitch font.
QFont FuenteFija() {
  // setFixedPitch makes font().fixedPitch() report true, which the window tests check on the list.
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  return f;
}

}  // namespace

TPrincipal::TPrincipal(uf::Dialogos& dialogos, std::string rutaIni, std::vector<std::string> argumentos,
                       QWidget* padre)
    : VentanaBase(dialogos, std::move(rutaIni), std::move(argumentos), QStringLiteral("Tabulor"),
                  QStringLiteral("Versión 1.01d"), LogoAcerca(96), padre) {
  setWindowIcon(IconoPrograma());

  pgPrincipal_ = new QWidget;
  pgPrincipal_->setObjectName("pgPrincipal");
  pgSalida_ = new QWidget;
  pgSalida_->setObjectName("pgSalida");
  TabSheet1_ = new QWidget;
  TabSheet1_->setObjectName("TabSheet1");
  pgAcerca_ = new QWidget;
  pgAcerca_->setObjectName("pgAcerca");
  // Alt+E belongs to the button "Exportar": every accelerator of the window is its own.
  PageControl_->addTab(pgPrincipal_, QStringLiteral("E&xportar"));
  PageControl_->addTab(pgSalida_, QStringLiteral("Entrada"));
  PageControl_->addTab(TabSheet1_, QStringLiteral("SQL"));
  PageControl_->addTab(pgAcerca_, QStringLiteral("&Acerca de"));
  // The tabs exist before their pages are filled; each builder lays out only its own page.
  ConstruyePaginaPrincipal(pgPrincipal_);
  ConstruyePaginaEntrada(pgSalida_);
  ConstruyePaginaSQL(TabSheet1_);
  ConstruyePaginaAcerca(pgAcerca_);
  // The panel sits in the status bar as a permanent widget, hidden until Ejecuta shows it.
  trabajo_ = new Trabajo;
  statusBar()->addPermanentWidget(trabajo_);
  statusBar()->setSizeGripEnabled(false);
  // The window takes drops itself; dragEnterEvent and dropEvent decide which ones it accepts.
  setAcceptDrops(true);

  resize(kAncho, kAlto);
  // Without a primary screen, the window keeps its default position.
  if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
    // A frame of the window's size, centred on the usable area, gives the top-left corner to move
    // to.
    QRect marco(QPoint(0, 0), QSize(kAncho, kAlto));
    marco.moveCenter(pantalla->availableGeometry().center());
    move(marco.topLeft());
  }
  PreparaConsulta();
}

TPrincipal::~TPrincipal() = default;

void TPrincipal::ConstruyePaginaPrincipal(QWidget* pagina) {
  auto* Label1 = new QLabel(QStringLiteral("&Fichero de entrada"));
  Label1->setObjectName("Label1");
  // The filter catches F5 in the box and opens the browse dialog.
  edEntrada_->installEventFilter(this);
  edEntrada_->setAcceptDrops(false);  // a dropped listing is loaded by the window, not pasted
  Label1->setBuddy(edEntrada_);
  bnExaminar_ = new QToolButton;
  bnExaminar_->setObjectName("bnExaminar");
  bnExaminar_->setIcon(IconoExaminar());
  bnExaminar_->setToolTip(QStringLiteral("Examinar (F5)"));
  // Errors end the handler inside its slot and show in the error box.
  connect(bnExaminar_, &QToolButton::clicked, this, uf::Manejador(dialogos_, [this] { ExaminaEntrada(); }));

  bnRecientes_ = new QToolButton;
  bnRecientes_->setObjectName("bnRecientes");
  bnRecientes_->setText(QStringLiteral("&Recientes"));
  bnRecientes_->setToolTip(QStringLiteral("Los últimos listados cargados"));
  bnRecientes_->setPopupMode(QToolButton::InstantPopup);
  mnRecientes_ = new QMenu(bnRecientes_);
  mnRecientes_->setObjectName("mnRecientes");
  bnRecientes_->setMenu(mnRecientes_);
  // Stays disabled until AnadeReciente adds the first entry to its menu.
  bnRecientes_->setEnabled(false);

  auto* fila = new QHBoxLayout;
  fila->addWidget(edEntrada_, 1);
  fila->addWidget(bnExaminar_);
  fila->addWidget(bnRecientes_);

  gbDownload_ = new QGroupBox(QStringLiteral("Datos"));
  gbDownload_->setObjectName("gbDownload");
  grRejilla_ = new QTableView;
  grRejilla_->setObjectName("grRejilla");
  grRejilla_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grRejilla_->setShowGrid(true);
  grRejilla_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grRejilla_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  auto* datos = new QVBoxLayout(gbDownload_);
  datos->addWidget(grRejilla_);

  bnExportar_ = new QPushButton(IconoExportar(), QStringLiteral("&Exportar"));
  bnExportar_->setObjectName("bnExportar");
  // Starts disabled, and edEntradaChange disables it again whenever the box names no file.
  bnExportar_->setEnabled(false);
  connect(bnExportar_, &QPushButton::clicked, this, uf::Manejador(dialogos_, [this] { bnExportarClick(); }));
  auto* panel = new QHBoxLayout;
  panel->addStretch(1);
  panel->addWidget(bnExportar_);

  lbAvisoColumnas_ = new QLabel(QStringLiteral(
      "El listado ha quedado en una sola columna: las columnas se pueden fijar en la página «Entrada»."));
  lbAvisoColumnas_->setObjectName("lbAvisoColumnas");
  lbAvisoColumnas_->setWordWrap(true);
  lbAvisoColumnas_->hide();

  auto* l = new QVBoxLayout(pagina);
  l->addWidget(Label1);
  l->addLayout(fila);
  l->addWidget(gbDownload_, 1);
  l->addWidget(lbAvisoColumnas_);
  l->addLayout(panel);
}

void TPrincipal::ConstruyePaginaEntrada(QWidget* pagina) {
  auto* GroupBox1 = new QGroupBox(QStringLiteral("Datos de Entrada"));
  GroupBox1->setObjectName("GroupBox1");
  // Owned by the window; mmFAN_ shows it, and LineasLimpias reads its lines.
  modelo_ = new ModeloLineas(this);
  mmFAN_ = new QListView;
  mmFAN_->setObjectName("mmFAN");
  mmFAN_->setModel(modelo_);
  mmFAN_->setUniformItemSizes(true);
  mmFAN_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mmFAN_->setFont(FuenteFija());
  mmFAN_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);  // the ruler follows it
  // The list takes the tooltip colours for its background and text.
  QPalette paleta = mmFAN_->palette();
  paleta.setColor(QPalette::Base, paleta.color(QPalette::ToolTipBase));
  paleta.setColor(QPalette::Text, paleta.color(QPalette::ToolTipText));
  mmFAN_->setPalette(paleta);
  panelColumnas_ = new PanelColumnas(mmFAN_);
  // The panel's apply callback runs AplicaColumnas through EjecutaManejador, so an error there
  // shows in the error box instead of leaving the callback.
  panelColumnas_->alAplicar = [this](const ListadoLimpio& r) {
    uf::EjecutaManejador(dialogos_, [&] { AplicaColumnas(r); });
  };
  auto* g = new QVBoxLayout(GroupBox1);
  g->setSpacing(0);
  g->addWidget(panelColumnas_);
  g->addWidget(mmFAN_);
  auto* l = new QVBoxLayout(pagina);
  l->addWidget(GroupBox1);
}

void TPrincipal::ConstruyePaginaSQL(QWidget* pagina) {
  bnSQL_ = new QToolButton;
  bnSQL_->setObjectName("bnSQL");
  bnSQL_->setIcon(IconoEjecutarSQL());
  bnSQL_->setIconSize(QSize(32, 32));
  bnSQL_->setAutoRaise(true);
  bnSQL_->setToolTip(QStringLiteral("Ejecutar la instrucción SQL"));
  connect(bnSQL_, &QToolButton::clicked, this, uf::Manejador(dialogos_, [this] { bnSQLClick(); }));
  auto* GroupBox2 = new QGroupBox(QStringLiteral("Instrucción SQL"));
  GroupBox2->setObjectName("GroupBox2");
  mmSQL_ = new QPlainTextEdit;
  mmSQL_->setObjectName("mmSQL");
  mmSQL_->setFont(FuenteFija());
  mmSQL_->installEventFilter(this);  // Ctrl+Enter runs the statement
  auto* g = new QVBoxLayout(GroupBox2);
  g->addWidget(mmSQL_);
  auto* botones = new QHBoxLayout;
  botones->addWidget(bnSQL_);
  botones->addStretch(1);
  auto* l = new QVBoxLayout(pagina);
  l->addLayout(botones);
  l->addWidget(GroupBox2, 1);
}

void TPrincipal::ConstruyePaginaAcerca(QWidget* pagina) {
  auto* descripcion = new QLabel(
      QStringLiteral("Convierte listados impresos de anchura fija en una tabla: quita las cabeceras de "
                     "página, encuentra las columnas y cuáles son numéricas, permite consultarlas con "
                     "SQL y exportar el resultado a una hoja de cálculo."));
  descripcion->setObjectName("lbDescripcion");
  descripcion->setWordWrap(true);
  auto* credito = new QLabel(QStringLiteral("Herramientas de nóminas Ondrilo"));
  credito->setObjectName("lbCredito");

  auto* textos = new QVBoxLayout;
  textos->addWidget(lbAplicacion_);
  textos->addWidget(lbVersion_);
  textos->addSpacing(12);
  textos->addWidget(descripcion);
  textos->addSpacing(12);
  textos->addWidget(url_);
  textos->addWidget(credito);
  textos->addStretch(1);
  auto* fila = new QHBoxLayout;
  // The logo stays at the top while the texts stretch beside it.
  fila->addWidget(Image1_, 0, Qt::AlignTop);
  fila->addSpacing(24);
  fila->addLayout(textos, 1);
  auto* l = new QVBoxLayout(pagina);
  l->setContentsMargins(32, 32, 32, 32);
  l->addLayout(fila);
}

// ---- Start-up and settings ---------------------------------------------------------------------

void TPrincipal::Arranque() {
  // The start-up display comes first; the command line may then load a listing at once.
  MuestraArranque();
  LineaComandos();
}

void TPrincipal::LineaComandos() {
  // Without arguments the settings are read; with arguments LeoIni is never called, and only the
  // first argument counts.
  if (argumentos_.empty()) {
    LeoIni();
    return;
  }
  const std::string& argumento = argumentos_[0];
  // A name that is no file is dropped silently, with no box and no load.
  if (!uf::ExisteFichero(argumento)) return;
  // A bare name was found in the current folder, so it is loaded from there.
  PonEntrada(uf::CarpetaDe(argumento).empty() ? CarpetaActual() + argumento : argumento);
}

// The folder from the settings becomes where browsing starts when the box holds no folder.
void TPrincipal::AjustesLeidos(const uf::ArchivoIni&) { carpetaExaminar_ = pathEntrada_; }

void TPrincipal::AlCerrar() {
  // Work still running is cancelled: it ends on its own thread, and its handler returns.
  Cancela();
}

// ---- The listing -------------------------------------------------------------------------------

const std::vector<std::string_view>& TPrincipal::LineasLimpias() const { return modelo_->Lineas(); }

void TPrincipal::edEntradaChange() {
  const std::string fichero = Entrada();
  // A name that is no file, such as a folder or a name still being typed, empties the list and the
  // column panel and disables export; it is not an error.
  if (!uf::ExisteFichero(fichero)) {
    modelo_->Vacia();
    panelColumnas_->Vacia();
    bnExportar_->setEnabled(false);
    return;
  }
  CargaListado(fichero);
}

void TPrincipal::CargaRuta(const std::string& ruta) {
  // Ignored while work runs, so the menu or a drop cannot start a second load.
  if (Ocupado()) return;
  CargaFichero(ruta);
}

void TPrincipal::AnadeReciente(const std::string& fichero) {
  AnotaReciente(fichero);
  mnRecientes_->clear();
  // The menu is rebuilt from recientes_ each time and numbered from 1, so each entry gets its
  // digit as an accelerator: &1, &2 and so on.
  for (size_t i = 0; i < recientes_.size(); ++i) {
    // Copied, so each action's lambda keeps its own path after the loop ends.
    const std::string ruta = recientes_[i];
    QAction* a = mnRecientes_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(uf::DeRuta(ruta)));
    connect(a, &QAction::triggered, this, uf::Manejador(dialogos_, [this, ruta] { CargaRuta(ruta); }));
  }
  bnRecientes_->setEnabled(true);
}

void TPrincipal::dragEnterEvent(QDragEnterEvent* e) {
  const QList<QUrl> urls = e->mimeData()->urls();
  // Only a single local file is accepted, and only when no work runs; any other drag is refused.
  if (!Ocupado() && urls.size() == 1 && urls[0].isLocalFile()) e->acceptProposedAction();
}

void TPrincipal::dropEvent(QDropEvent* e) {
  const QList<QUrl> urls = e->mimeData()->urls();
  if (Ocupado() || urls.size() != 1 || !urls[0].isLocalFile()) return;
  // The drop is accepted before loading, and any error from the load shows in the error box.
  e->acceptProposedAction();
  const std::string ruta = uf::ARuta(urls[0].toLocalFile());
  uf::EjecutaManejador(dialogos_, [&] { CargaRuta(ruta); });
}

void TPrincipal::ExaminaEntrada() {
  // Browsing starts in the folder of the box's path, or else in the last browsed or configured
  // folder.
  std::string carpeta = uf::CarpetaDe(Entrada());
  if (carpeta.empty()) carpeta = carpetaExaminar_;
  // A cancelled dialog returns nothing and leaves the box as it was.
  if (auto r = dialogos_.AbreFichero("", carpeta, "")) {
    // The chosen file's folder becomes the next start folder, and PonEntrada then puts the path in
    // the box.
    carpetaExaminar_ = uf::CarpetaDe(*r);
    PonEntrada(*r);
  }
}

bool TPrincipal::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == mmSQL_ && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    // Ctrl with Return or Enter runs the statement and is consumed, so no newline reaches the
    // editor; plain Enter still types one.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
      uf::EjecutaManejador(dialogos_, [this] { bnSQLClick(); });
      return true;
    }
  }
  // F5 in the input box opens the browse dialog and is consumed.
  if (objeto == edEntrada_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
    uf::EjecutaManejador(dialogos_, [this] { ExaminaEntrada(); });
    return true;
  }
  // Every other event goes to VentanaBase's filter.
  return VentanaBase::eventFilter(objeto, e);
}

}  // namespace conv
