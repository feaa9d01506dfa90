/*
 * Builds Vistrel's main window and runs the handlers that do not live in their own files. The
 * constructor ties the dialogs that note each box to the Resultados page, adds the four tabs and
 * builds the main and About pages before the comforts that look up their widgets. The loaded lines
 * live in modelo_: edEntradaChange fills it from the input file and enables or disables the five
 * operation buttons, and PonLineas replaces it for any caller. Each operation button runs through
 * uf::Manejador with its operation name set in the registry for the call. At start-up the settings
 * come first and the command line last, which may load a file and run Split arrears.
 */
#include "fantool/gui/uprincipal.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "fantool/analisis/analiza_dat.h"
#include "fantool/analisis/mensajes.h"
#include "fantool/analisis/periodos.h"
#include "fantool/analisis/trabajadores.h"
#include "fantool/core/liquidacion.h"
#include "fantool/gui/dialogos_registro.h"
#include "fantool/gui/iconos.h"
#include "fantool/gui/modelo_lineas.h"
#include "fantool/gui/navegador.h"
#include "fantool/gui/paginas.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/ini.h"
#include "shared/qt/dialogos_qt.h"
#include "shared/qt/manejador.h"
#include "shared/qt/texto_qt.h"

namespace fan {

namespace {

// Two filters joined by ";;", handed to the open dialog of ExaminaEntrada.
const char* const kFiltroEntrada = "Filcheros FAN (*.fan);;Filcheros ANT (*.ant)";

// Large icon over its text, expanding horizontally with a 120-pixel minimum, so the five buttons
// share Panel1's row evenly.
QToolButton* BotonOperacion(const QString& nombre, const QString& texto, const QIcon& icono, QWidget* padre) {
  auto* b = new QToolButton(padre);
  b->setObjectName(nombre);
  b->setText(texto);
  b->setIcon(icono);
  b->setIconSize(QSize(32, 32));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  b->setMinimumWidth(120);
  return b;
}

// A line edit with a browse button beside it; F5 in the edit opens the browse dialog too.
QWidget* ConExaminar(QLineEdit* edit, const QString& nombreBoton, std::function<void()> examina,
                     QWidget* padre) {
  auto* caja = new QWidget(padre);
  auto* fila = new QHBoxLayout(caja);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(2);
  // The edit is reparented into the box, so the caller places the box and not the edit in its
  // layout.
  edit->setParent(caja);
  fila->addWidget(edit);
  auto* boton = new QToolButton(caja);
  boton->setObjectName(nombreBoton);
  boton->setIcon(IconoExaminar());
  boton->setToolTip(QStringLiteral("Examinar (F5)"));
  // Without focus the button stays out of the Tab chain, and Tab goes from the edit straight to
  // the next box.
  boton->setFocusPolicy(Qt::NoFocus);
  fila->addWidget(boton);
  QObject::connect(boton, &QToolButton::clicked, caja, examina);
  // Qt::WidgetShortcut fires only while this edit has focus, so each box built here gets its own
  // F5 and the two never clash.
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), edit, nullptr, nullptr, Qt::WidgetShortcut);
  QObject::connect(f5, &QShortcut::activated, caja, examina);
  return caja;
}

// Strips one enclosing pair only: "\"C:/a.fan\"" gives C:/a.fan, while a lone quote (size 1) or a
// text quoted at one end stays as it is.
QString SinComillas(QString texto) {
  if (texto.size() >= 2 && texto.startsWith('"') && texto.endsWith('"'))
    texto = texto.mid(1, texto.size() - 2);
  return texto;
}

}  // namespace

// FormCreate.
TPrincipal::TPrincipal(uf::Dialogos& dialogos, std::string rutaIni, std::vector<std::string> argumentos,
                       QWidget* padre)
    : ConRegistro{std::make_unique<DialogosRegistro>(dialogos)},
      VentanaBase(*registro_, std::move(rutaIni), std::move(argumentos), QStringLiteral("Ondrilo"),
                  QStringLiteral("Versión 1.07"), Logo(128), padre) {
  // ConRegistro is the first base, so registro_ already exists when VentanaBase receives
  // *registro_ in the initializer list.
  setWindowIcon(IconoPrograma());

  auto* pgPrincipal = new QWidget;
  pgPrincipal->setObjectName("pgPrincipal");
  auto* pgAcerca = new QWidget;
  pgAcerca->setObjectName("pgAcerca");
  // Each accelerator once in the window: A Analizar, I Diferencias, R Resultados, D Acerca de,
  // P N T C the operations, G saving the results.
  pgDiferencias_ = new PaginaDiferencias;
  pgResultados_ = new PaginaResultados(dialogos_);
  // Every box the registry notes is forwarded to Resultados; pgResultados_ is built on the line
  // above, before any operation can run.
  registro_->anota = [this](const std::string& operacion, const std::string& texto) {
    pgResultados_->Anade(operacion, texto);
  };
  // pgPrincipal is added first, at index 0, the index dropEvent switches to.
  PageControl_->addTab(pgPrincipal, QStringLiteral("&Analizar"));
  PageControl_->addTab(pgDiferencias_, QStringLiteral("D&iferencias"));
  PageControl_->addTab(pgResultados_, QStringLiteral("&Resultados"));
  PageControl_->addTab(pgAcerca, QStringLiteral("Acerca &de"));
  // Both pages are built before ConstruyeComodidades, which sets up bnRecientes_ and barraInforme_
  // and finds widgets by object name.
  ConstruyePaginaPrincipal(pgPrincipal);
  ConstruyePaginaAcerca(pgAcerca);
  ConstruyeComodidades();  // uprincipal_comodidad.cpp
  resize(1000, 640);
}

TPrincipal::~TPrincipal() = default;

void TPrincipal::ConstruyePaginaPrincipal(QWidget* pagina) {
  auto* columna = new QVBoxLayout(pagina);

  auto* rejilla = new QGridLayout;
  edSalida_ = new QLineEdit;
  edSalida_->setObjectName("edSalida");
  edNombreSalida_ = new QLineEdit(pagina);
  edNombreSalida_->setObjectName("edNombreSalida");
  edNombreSalida_->setMaxLength(8);
  edNombreSalida_->setMaximumWidth(110);
  cbDebug_ = new QCheckBox(QStringLiteral("Debug"), pagina);
  cbDebug_->setObjectName("cbDebug");
  cbDebug_->setChecked(false);

  auto* lbEntrada = new QLabel(QStringLiteral("Fichero FAN original"), pagina);
  auto* lbSalida = new QLabel(QStringLiteral("Carpeta de salida"), pagina);
  auto* lbNombre = new QLabel(QStringLiteral("Fichero de salida"), pagina);
  lbEntrada->setBuddy(edEntrada_);
  lbSalida->setBuddy(edSalida_);
  lbNombre->setBuddy(edNombreSalida_);
  rejilla->addWidget(lbEntrada, 0, 0);
  bnRecientes_ = new QToolButton(pagina);
  rejilla->addWidget(bnRecientes_, 0, 2, Qt::AlignRight);
  // The entry box spans the three columns of row 1; the output box takes only column 0 of row 3,
  // beside the name and Debug.
  rejilla->addWidget(ConExaminar(edEntrada_, "bnExaminarEntrada",
                                 uf::Manejador(dialogos_, [this] { ExaminaEntrada(); }), pagina),
                     1, 0, 1, 3);
  rejilla->addWidget(lbSalida, 2, 0);
  rejilla->addWidget(lbNombre, 2, 1);
  rejilla->addWidget(ConExaminar(edSalida_, "bnExaminarSalida",
                                 uf::Manejador(dialogos_, [this] { ExaminaSalida(); }), pagina),
                     3, 0);
  rejilla->addWidget(edNombreSalida_, 3, 1);
  rejilla->addWidget(cbDebug_, 3, 2);
  rejilla->setColumnStretch(0, 1);
  columna->addLayout(rejilla);

  gbDownload_ = new QGroupBox(QStringLiteral("Fichero FAN"), pagina);
  gbDownload_->setObjectName("gbDownload");
  auto* marco = new QVBoxLayout(gbDownload_);
  mmFAN_ = new QListView(gbDownload_);
  mmFAN_->setObjectName("mmFAN");
  modelo_ = new ModeloLineas(mmFAN_);
  mmFAN_->setModel(modelo_);
  mmFAN_->setSelectionMode(QAbstractItemView::SingleSelection);
  mmFAN_->setUniformItemSizes(true);
  mmFAN_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mmFAN_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QFont fijo(QStringLiteral("Courier New"));
  fijo.setStyleHint(QFont::TypeWriter);
  fijo.setFixedPitch(true);
  // If Courier New does not resolve to a fixed-pitch font, the system's fixed font is used, so
  // columns of the lines stay aligned.
  if (!QFontInfo(fijo).fixedPitch()) fijo = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mmFAN_->setFont(fijo);
  QPalette paleta = mmFAN_->palette();
  // The list takes the tooltip colours in all three colour groups, so it looks the same when
  // inactive or disabled.
  for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    paleta.setColor(grupo, QPalette::Base, paleta.color(grupo, QPalette::ToolTipBase));
    paleta.setColor(grupo, QPalette::Text, paleta.color(grupo, QPalette::ToolTipText));
  }
  mmFAN_->setPalette(paleta);
  // The navigator's bar goes above the splitter, its panel to the right of the list and its status
  // text into the status bar with stretch 1.
  navegador_ = new Navegador(mmFAN_, modelo_, pagina);
  barraInforme_ = new QWidget(gbDownload_);
  marco->addWidget(barraInforme_);
  marco->addWidget(navegador_->Barra());
  auto* division = new QSplitter(Qt::Horizontal, gbDownload_);
  division->setObjectName("divisionLineas");
  division->addWidget(mmFAN_);
  division->addWidget(navegador_->Panel());
  // The list gets three parts of any extra width and the panel two, starting at 600 and 400
  // pixels.
  division->setStretchFactor(0, 3);
  division->setStretchFactor(1, 2);
  division->setSizes({600, 400});
  marco->addWidget(division, 1);
  statusBar()->addWidget(navegador_->Estado(), 1);
  columna->addWidget(gbDownload_, 1);

  auto* Panel1 = new QWidget(pagina);
  Panel1->setObjectName("Panel1");
  auto* fila = new QHBoxLayout(Panel1);
  fila->setContentsMargins(0, 0, 0, 0);
  bnAnalizar_ = BotonOperacion("bnAnalizar", QStringLiteral("Analizar DAT"), IconoAnalizar(), Panel1);
  bnPeriodos_ = BotonOperacion("bnPeriodos", QStringLiteral("&Periodos múltiples"), IconoPeriodos(), Panel1);
  bnNivelar_ = BotonOperacion("bnNivelar", QStringLiteral("&Nivelar trabajadores"), IconoNivelar(), Panel1);
  bnAtrasos_ = BotonOperacion("bnAtrasos", QStringLiteral("A&trasos partidos"), IconoAtrasos(), Panel1);
  bnComprobar_ = BotonOperacion("bnComprobar", QStringLiteral("&Comprobar"), IconoComprobar(), Panel1);
  for (QToolButton* b : {bnAnalizar_, bnPeriodos_, bnNivelar_, bnAtrasos_, bnComprobar_}) fila->addWidget(b);
  columna->addWidget(Panel1);

  // Each operation's boxes are noted in Resultados under its name.
  const auto operacion = [this](const char* nombre, void (TPrincipal::*manejador)()) {
    return [this, nombre, manejador] {
      registro_->operacion = nombre;
      struct Limpia {
        std::string& operacion;
        ~Limpia() { operacion.clear(); }
      } limpia{registro_->operacion};
      (this->*manejador)();
    };
  };
  connect(bnAnalizar_, &QToolButton::clicked, this,
          uf::Manejador(dialogos_, operacion("Analizar DAT", &TPrincipal::bnAnalizarClick)));
  connect(bnPeriodos_, &QToolButton::clicked, this,
          uf::Manejador(dialogos_, operacion("Periodos m\xFAltiples", &TPrincipal::bnPeriodosClick)));
  connect(bnNivelar_, &QToolButton::clicked, this,
          uf::Manejador(dialogos_, operacion("Nivelar trabajadores", &TPrincipal::bnNivelarClick)));
  connect(bnAtrasos_, &QToolButton::clicked, this,
          uf::Manejador(dialogos_, operacion("Atrasos partidos", &TPrincipal::bnAtrasosClick)));
  connect(bnComprobar_, &QToolButton::clicked, this,
          uf::Manejador(dialogos_, operacion("Comprobar", &TPrincipal::bnComprobarClick)));
}

void TPrincipal::ConstruyePaginaAcerca(QWidget* pagina) {
  auto* columna = new QVBoxLayout(pagina);
  columna->addStretch(1);
  // Stretch 1 above and 2 below keep the image and the labels a little above the page's centre.
  Image1_->setAlignment(Qt::AlignCenter);
  Image1_->setCursor(Qt::PointingHandCursor);
  columna->addWidget(Image1_);

  auto* Label11 = new QLabel(
      uf::TextoCaja("Utilidad para manejar los ficheros FAN antes de \r\nsu env\xEDo al sistema RED de la "
                    "Seguridad Social. "),
      pagina);
  Label11->setObjectName("Label11");
  auto* credito = new QLabel(QStringLiteral("Hecho en la oficina, para la oficina."), pagina);
  credito->setObjectName("lbCredito");
  for (QLabel* l : std::initializer_list<QLabel*>{lbAplicacion_, lbVersion_, Label11, url_, credito}) {
    l->setAlignment(Qt::AlignCenter);
    columna->addWidget(l);
  }
  columna->addStretch(2);
}

// ---- State the operations read -----------------------------------------------------------------

const ListaFAN& TPrincipal::Lineas() const { return modelo_->Lineas(); }

// Hands the lines to the model, sizes every row once from the longest line, hides the report bar
// and tells the navigator the list changed.
void TPrincipal::PonLineas(ListaFAN lineas) {
  modelo_->Pon(std::move(lineas));
  // Every row gets the size of the longest line (in a fixed-pitch font, the widest one).
  const QFontMetrics fm(mmFAN_->font());
  const std::string_view larga = modelo_->MasLarga();
  // Takes the larger of the drawn width and the width of as many 'M's; for an 80-character line
  // with an 8-pixel 'M' that is at least 640, so the row is 652 wide with the 12-pixel margin.
  const int ancho = std::max(fm.horizontalAdvance(uf::DeCp1252(larga)),
                             fm.horizontalAdvance(QLatin1Char('M')) * static_cast<int>(larga.size()));
  modelo_->PonTamanoFila(QSize(ancho + 12, fm.height() + 2));
  barraInforme_->hide();  // the check shows it again when the list holds its report
  navegador_->ListaCambiada();
}
bool TPrincipal::Debug() const { return cbDebug_->isChecked(); }
// Quotes are removed before the text is turned into a path.
std::string TPrincipal::FicheroEntrada() const { return uf::ARuta(SinComillas(edEntrada_->text())); }

std::optional<std::string> TPrincipal::PideFicheroGuardar(const std::string& inicial) {
  // No title or filter is passed, only the initial name.
  return dialogos_.GuardaFichero("", inicial, "");
}

void TPrincipal::MuestraDiferencias() { PageControl_->setCurrentWidget(pgDiferencias_); }

void TPrincipal::HabilitaBotones(bool si) {
  // The same five buttons as Panel1, enabled or disabled together.
  for (QToolButton* b : {bnAnalizar_, bnPeriodos_, bnNivelar_, bnAtrasos_, bnComprobar_}) b->setEnabled(si);
}

// ---- Start-up, settings and closing ------------------------------------------------------------

void TPrincipal::Arranque() {
  // The command line runs last, once the settings are read and focus is set, since it may load a
  // file, split it and close the window.
  LeoIni();
  MuestraArranque();
  edEntrada_->setFocus();
  LineaComandos();
}

void TPrincipal::AjustesLeidos(const uf::ArchivoIni& ini) {
  // pathSalida_ is read by the base from the settings; the box shows it and the recent files are
  // read from the same file.
  edSalida_->setText(uf::DeRuta(pathSalida_));
  LeeRecientes(ini);
}

std::string TPrincipal::CarpetaSalida() const { return uf::ARuta(edSalida_->text()); }

void TPrincipal::GrabaAjustes(uf::ArchivoIni& ini) const { GrabaRecientes(ini); }

void TPrincipal::LineaComandos() {
  // Only the first argument chooses the mode; an empty command line or an empty first argument
  // leaves the window as it is.
  if (argumentos_.empty() || argumentos_[0].empty()) return;
  const std::string& argumento = argumentos_[0];
  if (argumento == "--abrir") {
    // "vistrel --abrir FICHERO" (the desktop's "open with"): the file as if chosen, and the window
    // stays open. A relative name is taken from the current folder and remembered whole.
    if (argumentos_.size() < 2 || argumentos_[1].empty()) return;
    std::error_code error;  // no current folder: the name as given
    // The error_code overload does not throw; on failure the name is loaded as given.
    const std::filesystem::path ruta = std::filesystem::absolute(argumentos_[1], error);
    PonEntrada(error ? argumentos_[1] : ruta.lexically_normal().string());
    return;
  }
  // Each marker starts again from the argument: with several markers the last one found wins.
  std::string ruta;
  // Example: "C:/~1/X.FAN" becomes "C:/TE32/X.FAN"; p moves on by 4, the length of "TE32", so the
  // inserted text is not searched again.
  for (const std::string marca : {"~1", "~2", "~3"}) {
    if (argumento.find(marca) == std::string::npos) continue;
    ruta = argumento;
    for (size_t p = 0; (p = ruta.find(marca, p)) != std::string::npos; p += 4)
      ruta.replace(p, marca.size(), "TE32");
  }
  // An argument without any of the three markers leaves ruta empty, so a plain path is ignored
  // here, as is a path that does not exist.
  if (ruta.empty() || !uf::ExisteFichero(ruta)) return;
  // With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole argument is the name.
  const std::string nombre = ruta.substr(ruta.rfind('/') + 1);
  const size_t punto = nombre.rfind('.');
  // The extension must be exactly ".FAN" in capitals: "X.fan" or a name without a dot is ignored.
  if (punto == std::string::npos || nombre.substr(punto) != ".FAN") return;
  PonEntrada(ruta);
  // A file that could not be read has shown its error and left the buttons disabled.
  if (!bnAtrasos_->isEnabled()) return;
  AtrasosLineaComandos();
}

// ---- Input and output boxes --------------------------------------------------------------------

void TPrincipal::edEntradaChange() {
  const std::string fichero = FicheroEntrada();
  // A missing file empties the list and disables the buttons without any error box.
  if (!uf::ExisteFichero(fichero)) {
    PonLineas(ListaFAN());
    HabilitaBotones(false);
    return;
  }
  try {
    PonLineas(ListaFAN::DesdeFichero(fichero));
  } catch (...) {
    // An existing file that cannot be read: nothing is loaded, and the error is shown.
    PonLineas(ListaFAN());
    HabilitaBotones(false);
    // The error is rethrown after clearing, for the calling handler to show.
    throw;
  }
  HabilitaBotones(true);
  // A file is added to Recientes only after it has loaded without error.
  AnotaReciente(fichero);
  gbDownload_->setTitle(uf::DeCp1252("Liquidaci\xF3n tipo " + LeeTipoLiquidacion(Lineas())));
}

void TPrincipal::ExaminaEntrada() {
  // Starts in the folder of the file in the box; when that gives nothing, in pathEntrada_ from the
  // settings.
  std::string carpeta = uf::CarpetaDe(FicheroEntrada());
  if (carpeta.empty()) carpeta = pathEntrada_;
  if (auto r = dialogos_.AbreFichero("Fichero FAN original", carpeta, kFiltroEntrada)) PonEntrada(*r);
}

void TPrincipal::ExaminaSalida() {
  // A cancelled dialog leaves the box unchanged.
  if (auto r = dialogos_.EligeCarpeta("Carpeta de salida", uf::ARuta(edSalida_->text())))
    edSalida_->setText(uf::DeRuta(*r));
}

// ---- The three analyses ------------------------------------------------------------------------

void TPrincipal::bnAnalizarClick() {
  // The report is shown on every run; the rest runs only when duplicates were found.
  const ResultadoDAT resultado = AnalizaDAT(Lineas());
  dialogos_.Aviso(InformeDAT(resultado));
  if (!resultado.ConDuplicados()) return;
  const QString carpeta = edSalida_->text(), nombre = edNombreSalida_->text();
  // An empty output name stops with a warning before any path is built.
  if (nombre.isEmpty()) {
    dialogos_.Aviso(kFaltaNombreSalida);
    return;
  }
  const std::string ruta = RutaSalidaDAT(uf::ARuta(carpeta), uf::ARuta(nombre));
  // When the output exists, declining the overwrite question ends the operation.
  if (uf::ExisteFichero(ruta) && !dialogos_.Pregunta(PreguntaSobrescribir(uf::ACp1252(uf::DeRuta(ruta)))))
    return;
  // Every text the search produces is shown as an information box.
  BuscaRegistrosASumar(Lineas(), [this](const std::string& texto) { dialogos_.Informacion(texto); });
}

void TPrincipal::bnNivelarClick() { dialogos_.Aviso(CompruebaTrabajadores(Lineas())); }

void TPrincipal::bnPeriodosClick() {
  // Only liquidation types that AdmitePeriodos accepts go on; any other gives the kTipoNoPeriodos
  // warning.
  if (!AdmitePeriodos(LeeTipoLiquidacion(Lineas()))) {
    dialogos_.Aviso(kTipoNoPeriodos);
    return;
  }
  // Month patterns are columns of X and blanks: shown in the fixed-pitch view.
  dialogos_.AvisoEnColumnas(AnalizaPeriodos(Lineas()));
}

}  // namespace fan
