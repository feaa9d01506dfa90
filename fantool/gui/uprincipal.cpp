#include "fantool/gui/uprincipal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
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
#include <QTimer>
#include <QToolButton>
#include <QUrl>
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
#include "shared/core/cierre.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/ini.h"
#include "shared/qt/dialogos_qt.h"
#include "shared/qt/manejador.h"
#include "shared/qt/texto_qt.h"

namespace fan {

namespace {

const QString kCaptionCreada = QStringLiteral("Ondrilo        Versión 1.07");
const QString kCaptionActiva = QStringLiteral("Ondrilo  Versión 1.07");
const QString kDireccion = QStringLiteral("https://ondrilo.example/");
const char* const kFiltroEntrada = "Filcheros FAN (*.fan);;Filcheros ANT (*.ant)";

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
  edit->setParent(caja);
  fila->addWidget(edit);
  auto* boton = new QToolButton(caja);
  boton->setObjectName(nombreBoton);
  boton->setIcon(IconoExaminar());
  boton->setToolTip(QStringLiteral("Examinar (F5)"));
  boton->setFocusPolicy(Qt::NoFocus);
  fila->addWidget(boton);
  QObject::connect(boton, &QToolButton::clicked, caja, examina);
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), edit, nullptr, nullptr, Qt::WidgetShortcut);
  QObject::connect(f5, &QShortcut::activated, caja, examina);
  return caja;
}

QString SinComillas(QString texto) {
  if (texto.size() >= 2 && texto.startsWith('"') && texto.endsWith('"'))
    texto = texto.mid(1, texto.size() - 2);
  return texto;
}

}  // namespace

// FormCreate.
TPrincipal::TPrincipal(uf::Dialogos& dialogos, std::string rutaIni, std::vector<std::string> argumentos,
                       QWidget* padre)
    : QMainWindow(padre),
      registro_(std::make_unique<DialogosRegistro>(dialogos)),
      dialogos_(*registro_),
      rutaIni_(std::move(rutaIni)),
      argumentos_(std::move(argumentos)) {
  setObjectName("Principal");
  abreDireccion = [](const QString& d) { QDesktopServices::openUrl(QUrl(d)); };
  primeraActivacion_ = true;
  setWindowTitle(kCaptionCreada);
  setWindowIcon(IconoPrograma());

  PageControl_ = new QTabWidget(this);
  PageControl_->setObjectName("PageControl");
  auto* pgPrincipal = new QWidget;
  pgPrincipal->setObjectName("pgPrincipal");
  auto* pgAcerca = new QWidget;
  pgAcerca->setObjectName("pgAcerca");
  // Each accelerator once in the window: A Analizar, I Diferencias, R Resultados, D Acerca de,
  // P N T C the operations, G saving the results.
  pgDiferencias_ = new PaginaDiferencias;
  pgResultados_ = new PaginaResultados(dialogos_);
  registro_->anota = [this](const std::string& operacion, const std::string& texto) {
    pgResultados_->Anade(operacion, texto);
  };
  PageControl_->addTab(pgPrincipal, QStringLiteral("&Analizar"));
  PageControl_->addTab(pgDiferencias_, QStringLiteral("D&iferencias"));
  PageControl_->addTab(pgResultados_, QStringLiteral("&Resultados"));
  PageControl_->addTab(pgAcerca, QStringLiteral("Acerca &de"));
  setCentralWidget(PageControl_);
  ConstruyePaginaPrincipal(pgPrincipal);
  ConstruyePaginaAcerca(pgAcerca);
  ConstruyeComodidades();  // uprincipal_comodidad.cpp
  resize(1000, 640);
}

TPrincipal::~TPrincipal() = default;

void TPrincipal::ConstruyePaginaPrincipal(QWidget* pagina) {
  auto* columna = new QVBoxLayout(pagina);

  auto* rejilla = new QGridLayout;
  edEntrada_ = new QLineEdit;
  edEntrada_->setObjectName("edEntrada");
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
  if (!QFontInfo(fijo).fixedPitch()) fijo = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mmFAN_->setFont(fijo);
  QPalette paleta = mmFAN_->palette();
  for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    paleta.setColor(grupo, QPalette::Base, paleta.color(grupo, QPalette::ToolTipBase));
    paleta.setColor(grupo, QPalette::Text, paleta.color(grupo, QPalette::ToolTipText));
  }
  mmFAN_->setPalette(paleta);
  navegador_ = new Navegador(mmFAN_, modelo_, pagina);
  barraInforme_ = new QWidget(gbDownload_);
  marco->addWidget(barraInforme_);
  marco->addWidget(navegador_->Barra());
  auto* division = new QSplitter(Qt::Horizontal, gbDownload_);
  division->setObjectName("divisionLineas");
  division->addWidget(mmFAN_);
  division->addWidget(navegador_->Panel());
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

  // Errors end the handler inside its slot and show in the error box.
  connect(edEntrada_, &QLineEdit::textChanged, this, uf::Manejador(dialogos_, [this] { edEntradaChange(); }));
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
  Image1_ = new QLabel(pagina);
  Image1_->setObjectName("Image1");
  Image1_->setPixmap(Logo(128));
  Image1_->setAlignment(Qt::AlignCenter);
  Image1_->setCursor(Qt::PointingHandCursor);
  Image1_->installEventFilter(this);
  columna->addWidget(Image1_);

  lbAplicacion_ = new QLabel(pagina);
  lbAplicacion_->setObjectName("lbAplicacion");
  QFont grande = lbAplicacion_->font();
  grande.setPointSizeF(grande.pointSizeF() * 2);
  grande.setBold(true);
  lbAplicacion_->setFont(grande);
  lbVersion_ = new QLabel(pagina);
  lbVersion_->setObjectName("lbVersion");
  auto* Label11 = new QLabel(
      uf::TextoCaja("Utilidad para manejar los ficheros FAN antes de \r\nsu env\xEDo al sistema RED de la "
                    "Seguridad Social. "),
      pagina);
  Label11->setObjectName("Label11");
  url_ = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(kDireccion), pagina);
  url_->setObjectName("url");
  url_->setTextFormat(Qt::RichText);
  url_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(url_, &QLabel::linkActivated, this,
          uf::Manejador(dialogos_, [this](const QString& d) { abreDireccion(d); }));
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

void TPrincipal::PonLineas(ListaFAN lineas) {
  modelo_->Pon(std::move(lineas));
  // Every row gets the size of the longest line (in a fixed-pitch font, the widest one).
  const QFontMetrics fm(mmFAN_->font());
  const std::string_view larga = modelo_->MasLarga();
  const int ancho = std::max(fm.horizontalAdvance(uf::DeCp1252(larga)),
                             fm.horizontalAdvance(QLatin1Char('M')) * static_cast<int>(larga.size()));
  modelo_->PonTamanoFila(QSize(ancho + 12, fm.height() + 2));
  barraInforme_->hide();  // the check shows it again when the list holds its report
  navegador_->ListaCambiada();
}
bool TPrincipal::Debug() const { return cbDebug_->isChecked(); }
std::string TPrincipal::Entrada() const { return uf::ARuta(edEntrada_->text()); }
std::string TPrincipal::FicheroEntrada() const { return uf::ARuta(SinComillas(edEntrada_->text())); }
void TPrincipal::PonEntrada(const std::string& ruta) { edEntrada_->setText(uf::DeRuta(ruta)); }

std::optional<std::string> TPrincipal::PideFicheroGuardar(const std::string& inicial) {
  return dialogos_.GuardaFichero("", inicial, "");
}

void TPrincipal::MuestraDiferencias() { PageControl_->setCurrentWidget(pgDiferencias_); }

void TPrincipal::HabilitaBotones(bool si) {
  for (QToolButton* b : {bnAnalizar_, bnPeriodos_, bnNivelar_, bnAtrasos_, bnComprobar_}) b->setEnabled(si);
}

// ---- Start-up, settings and closing ------------------------------------------------------------

bool TPrincipal::event(QEvent* e) {
  // The first activation does the start-up work. A window that is shown but never activated (no
  // window manager) still gets it once the event loop runs.
  if (e->type() == QEvent::WindowActivate) {
    uf::EjecutaManejador(dialogos_, [this] { FormActivate(); });
  } else if (e->type() == QEvent::Show && primeraActivacion_) {
    QTimer::singleShot(0, this, uf::Manejador(dialogos_, [this] { FormActivate(); }));
  }
  return QMainWindow::event(e);
}

void TPrincipal::FormActivate() {
  if (!primeraActivacion_) return;
  primeraActivacion_ = false;
  LeoIni();
  lbVersion_->setText(QStringLiteral("Versión 1.07"));
  lbAplicacion_->setText(QStringLiteral("Ondrilo"));
  setWindowTitle(kCaptionActiva);
  PageControl_->setCurrentIndex(0);
  edEntrada_->setFocus();
  LineaComandos();
}

void TPrincipal::LeoIni() {
  const uf::ArchivoIni ini(rutaIni_);
  pathEntrada_ = ini.LeeTexto("Path", "PathEntrada");
  pathSalida_ = ini.LeeTexto("Path", "PathSalida");
  PonEntrada(pathEntrada_);
  edSalida_->setText(uf::DeRuta(pathSalida_));
  LeeRecientes(ini);
}

void TPrincipal::LineaComandos() {
  if (argumentos_.empty() || argumentos_[0].empty()) return;
  const std::string& argumento = argumentos_[0];
  if (argumento == "--abrir") {
    // "vistrel --abrir FICHERO" (the desktop's "open with"): the file as if chosen, and the window
    // stays open. A relative name is taken from the current folder and remembered whole.
    if (argumentos_.size() < 2 || argumentos_[1].empty()) return;
    std::error_code error;  // no current folder: the name as given
    const std::filesystem::path ruta = std::filesystem::absolute(argumentos_[1], error);
    PonEntrada(error ? argumentos_[1] : ruta.lexically_normal().string());
    return;
  }
  // Each marker starts again from the argument: with several markers the last one found wins.
  std::string ruta;
  for (const std::string marca : {"~1", "~2", "~3"}) {
    if (argumento.find(marca) == std::string::npos) continue;
    ruta = argumento;
    for (size_t p = 0; (p = ruta.find(marca, p)) != std::string::npos; p += 4)
      ruta.replace(p, marca.size(), "TE32");
  }
  if (ruta.empty() || !uf::ExisteFichero(ruta)) return;
  const std::string nombre = ruta.substr(ruta.rfind('/') + 1);
  const size_t punto = nombre.rfind('.');
  if (punto == std::string::npos || nombre.substr(punto) != ".FAN") return;
  PonEntrada(ruta);
  // A file that could not be read has shown its error and left the buttons disabled.
  if (!bnAtrasos_->isEnabled()) return;
  AtrasosLineaComandos();
}

void TPrincipal::GrabaIni() {
  // The folder of the name as typed, without the quotes that may enclose it.
  pathEntrada_ = uf::CarpetaDe(FicheroEntrada());
  pathSalida_ = uf::ARuta(edSalida_->text());
  uf::ArchivoIni ini(rutaIni_);
  ini.EscribeTexto("Path", "PathEntrada", pathEntrada_);
  ini.EscribeTexto("Path", "PathSalida", pathSalida_);
  GrabaRecientes(ini);
  ini.Guarda();
}

bool TPrincipal::FormCloseQuery() {
  if (uf::EjecutaManejador(dialogos_, [this] { GrabaIni(); })) return true;
  // The error is shown; a settings file that cannot be written must not hold the window open.
  // After the command-line split nobody is there to answer, and the calling application waits for
  // the window to close.
  return cierreSinPreguntar_ || dialogos_.Pregunta(uf::kCerrarSinGuardar);
}

void TPrincipal::closeEvent(QCloseEvent* e) {
  bool cerrar = false;
  uf::EjecutaManejador(dialogos_, [&] { cerrar = FormCloseQuery(); });
  e->setAccepted(cerrar);
}

// ---- Input and output boxes --------------------------------------------------------------------

void TPrincipal::edEntradaChange() {
  const std::string fichero = FicheroEntrada();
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
    throw;
  }
  HabilitaBotones(true);
  AnotaReciente(fichero);
  gbDownload_->setTitle(uf::DeCp1252("Liquidaci\xF3n tipo " + LeeTipoLiquidacion(Lineas())));
}

void TPrincipal::ExaminaEntrada() {
  std::string carpeta = uf::CarpetaDe(FicheroEntrada());
  if (carpeta.empty()) carpeta = pathEntrada_;
  if (auto r = dialogos_.AbreFichero("Fichero FAN original", carpeta, kFiltroEntrada)) PonEntrada(*r);
}

void TPrincipal::ExaminaSalida() {
  if (auto r = dialogos_.EligeCarpeta("Carpeta de salida", uf::ARuta(edSalida_->text())))
    edSalida_->setText(uf::DeRuta(*r));
}

// ---- About page --------------------------------------------------------------------------------

bool TPrincipal::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == Image1_ && e->type() == QEvent::MouseButtonDblClick) {
    uf::EjecutaManejador(dialogos_, [this] { Image1DblClick(); });
    return true;
  }
  return QMainWindow::eventFilter(objeto, e);
}

void TPrincipal::Image1DblClick() { abreDireccion(kDireccion); }

// ---- The three analyses ------------------------------------------------------------------------

void TPrincipal::bnAnalizarClick() {
  const ResultadoDAT resultado = AnalizaDAT(Lineas());
  dialogos_.Aviso(InformeDAT(resultado));
  if (!resultado.ConDuplicados()) return;
  const QString carpeta = edSalida_->text(), nombre = edNombreSalida_->text();
  if (nombre.isEmpty()) {
    dialogos_.Aviso(kFaltaNombreSalida);
    return;
  }
  const std::string ruta = RutaSalidaDAT(uf::ARuta(carpeta), uf::ARuta(nombre));
  if (uf::ExisteFichero(ruta) && !dialogos_.Pregunta(PreguntaSobrescribir(uf::ACp1252(uf::DeRuta(ruta)))))
    return;
  BuscaRegistrosASumar(Lineas(), [this](const std::string& texto) { dialogos_.Informacion(texto); });
}

void TPrincipal::bnNivelarClick() { dialogos_.Aviso(CompruebaTrabajadores(Lineas())); }

void TPrincipal::bnPeriodosClick() {
  if (!AdmitePeriodos(LeeTipoLiquidacion(Lineas()))) {
    dialogos_.Aviso(kTipoNoPeriodos);
    return;
  }
  // Month patterns are columns of X and blanks: shown in the fixed-pitch view.
  dialogos_.AvisoEnColumnas(AnalizaPeriodos(Lineas()));
}

}  // namespace fan
