#include "shared/qt/ventana_base.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "shared/core/cierre.h"
#include "shared/core/fichero.h"
#include "shared/core/ini.h"
#include "shared/qt/manejador.h"
#include "shared/qt/texto_qt.h"

namespace uf {

namespace {

const QString kDireccion = QStringLiteral("https://ondrilo.example/");

}  // namespace

// FormCreate: caption, settings path (handed in), first-activation flag.
VentanaBase::VentanaBase(::uf::Dialogos& dialogos, std::string rutaIni, std::vector<std::string> argumentos,
                         QString aplicacion, QString version, const QPixmap& logo, QWidget* padre)
    : QMainWindow(padre),
      dialogos_(dialogos),
      rutaIni_(std::move(rutaIni)),
      argumentos_(std::move(argumentos)),
      aplicacion_(std::move(aplicacion)),
      version_(std::move(version)) {
  setObjectName("Principal");
  abreDireccion = [](const QString& d) { QDesktopServices::openUrl(QUrl(d)); };
  primeraActivacion_ = true;
  setWindowTitle(aplicacion_ + QStringLiteral("        ") + version_);

  PageControl_ = new QTabWidget(this);
  PageControl_->setObjectName("PageControl");
  setCentralWidget(PageControl_);

  edEntrada_ = new QLineEdit(this);
  edEntrada_->setObjectName("edEntrada");
  // Errors end the handler inside its slot and show in the error box.
  connect(edEntrada_, &QLineEdit::textChanged, this, Manejador(dialogos_, [this] { edEntradaChange(); }));

  Image1_ = new QLabel(this);
  Image1_->setObjectName("Image1");
  Image1_->setPixmap(logo);
  Image1_->installEventFilter(this);
  lbAplicacion_ = new QLabel(this);
  lbAplicacion_->setObjectName("lbAplicacion");
  QFont grande = lbAplicacion_->font();
  grande.setPointSizeF(grande.pointSizeF() * 2);
  grande.setBold(true);
  lbAplicacion_->setFont(grande);
  lbVersion_ = new QLabel(this);
  lbVersion_->setObjectName("lbVersion");
  url_ = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(kDireccion), this);
  url_->setObjectName("url");
  url_->setTextFormat(Qt::RichText);
  url_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(url_, &QLabel::linkActivated, this,
          Manejador(dialogos_, [this](const QString& d) { abreDireccion(d); }));
}

VentanaBase::~VentanaBase() = default;

std::string VentanaBase::Entrada() const { return ARuta(edEntrada_->text()); }

void VentanaBase::PonEntrada(const std::string& ruta) { edEntrada_->setText(DeRuta(ruta)); }

void VentanaBase::CargaFichero(const std::string& ruta) {
  if (ruta == FicheroEntrada())
    edEntradaChange();  // the same name: loaded again
  else
    PonEntrada(ruta);
}

void VentanaBase::AnotaReciente(const std::string& fichero) {
  std::erase(recientes_, fichero);
  recientes_.insert(recientes_.begin(), fichero);
  if (recientes_.size() > kMaxRecientes) recientes_.resize(kMaxRecientes);
}

// ---- Start-up, settings and closing ------------------------------------------------------------

bool VentanaBase::event(QEvent* e) {
  // The first activation does the start-up work. A window that is shown but never activated (no
  // window manager) still gets it once the event loop runs.
  if (e->type() == QEvent::WindowActivate) {
    EjecutaManejador(dialogos_, [this] { FormActivate(); });
  } else if (e->type() == QEvent::Show && primeraActivacion_) {
    QTimer::singleShot(0, this, Manejador(dialogos_, [this] { FormActivate(); }));
  }
  return QMainWindow::event(e);
}

void VentanaBase::FormActivate() {
  if (!primeraActivacion_) return;
  primeraActivacion_ = false;
  Arranque();
}

void VentanaBase::MuestraArranque() {
  lbVersion_->setText(version_);
  lbAplicacion_->setText(aplicacion_);
  setWindowTitle(aplicacion_ + QStringLiteral("  ") + version_);
  PageControl_->setCurrentIndex(0);
}

void VentanaBase::LeoIni() {
  const ArchivoIni ini(rutaIni_);
  pathEntrada_ = ini.LeeTexto("Path", "PathEntrada");
  pathSalida_ = ini.LeeTexto("Path", "PathSalida");
  PonEntrada(pathEntrada_);
  AjustesLeidos(ini);
}

void VentanaBase::GrabaIni() {
  // The folder of the name as typed (with its trailing separator; empty without a folder part).
  pathEntrada_ = CarpetaDe(FicheroEntrada());
  pathSalida_ = CarpetaSalida();
  ArchivoIni ini(rutaIni_);
  ini.EscribeTexto("Path", "PathEntrada", pathEntrada_);
  ini.EscribeTexto("Path", "PathSalida", pathSalida_);
  GrabaAjustes(ini);
  ini.Guarda();
}

bool VentanaBase::FormCloseQuery() {
  if (EjecutaManejador(dialogos_, [this] { GrabaIni(); })) return true;
  // The error is shown; a settings file that cannot be written must not hold the window open.
  // When nobody is there to answer (the window was started to do one job and close), it closes.
  return cierreSinPreguntar_ || dialogos_.Pregunta(kCerrarSinGuardar);
}

void VentanaBase::closeEvent(QCloseEvent* e) {
  bool cerrar = false;
  EjecutaManejador(dialogos_, [&] { cerrar = FormCloseQuery(); });
  if (cerrar) AlCerrar();
  e->setAccepted(cerrar);
}

// ---- About page --------------------------------------------------------------------------------

bool VentanaBase::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == Image1_ && e->type() == QEvent::MouseButtonDblClick) {
    EjecutaManejador(dialogos_, [this] { Image1DblClick(); });
    return true;
  }
  return QMainWindow::eventFilter(objeto, e);
}

void VentanaBase::Image1DblClick() { abreDireccion(kDireccion); }

}  // namespace uf
