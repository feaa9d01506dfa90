// Small comforts of the main window: a FAN file dropped on it loads as if chosen, the last files
// are offered in Recientes, a bar above the list says when it holds the check's report (with a
// button that loads the file again), Enter presses the focused button and Tab follows the layout.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>

#include "fantool/gui/uprincipal.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/ini.h"
#include "shared/qt/manejador.h"
#include "shared/qt/texto_qt.h"

namespace fan {

namespace {

constexpr const char* kSeccionRecientes = "Recientes";

// Enter or Return on a focused button presses it, as Space does.
class EnterPulsa : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int tecla = static_cast<QKeyEvent*>(e)->key();
      auto* boton = qobject_cast<QAbstractButton*>(objeto);
      if (boton && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && boton->isEnabled()) {
        boton->animateClick();
        return true;
      }
    }
    return QObject::eventFilter(objeto, e);
  }
};

// The first local file among dropped URLs; empty when there is none.
std::string FicheroSoltado(const QMimeData* datos) {
  if (!datos || !datos->hasUrls()) return {};
  for (const QUrl& u : datos->urls())
    if (u.isLocalFile()) return uf::ARuta(u.toLocalFile());
  return {};
}

}  // namespace

void TPrincipal::ConstruyeComodidades() {
  setAcceptDrops(true);

  bnRecientes_->setObjectName("bnRecientes");
  bnRecientes_->setText(QStringLiteral("R&ecientes"));
  bnRecientes_->setToolTip(QStringLiteral("Los \u00FAltimos ficheros abiertos"));
  bnRecientes_->setPopupMode(QToolButton::InstantPopup);
  bnRecientes_->setMenu(new QMenu(bnRecientes_));
  connect(bnRecientes_->menu(), &QMenu::aboutToShow, this, [this] { MenuRecientes(); });

  barraInforme_->setObjectName("barraInforme");
  auto* fila = new QHBoxLayout(barraInforme_);
  fila->setContentsMargins(4, 2, 4, 2);
  auto* aviso =
      new QLabel(QStringLiteral("La lista muestra el informe de la comprobaci\u00F3n, no el fichero FAN."),
                 barraInforme_);
  aviso->setObjectName("lbAvisoInforme");
  auto* volver = new QPushButton(QStringLiteral("&Volver al fichero"), barraInforme_);
  volver->setObjectName("bnVolver");
  fila->addWidget(aviso, 1);
  fila->addWidget(volver);
  barraInforme_->setAutoFillBackground(true);
  QPalette paleta = barraInforme_->palette();
  paleta.setColor(QPalette::Window, QColor(255, 243, 205));
  barraInforme_->setPalette(paleta);
  barraInforme_->hide();
  connect(volver, &QPushButton::clicked, this, [this] { AbreFichero(FicheroEntrada()); });

  auto* enter = new EnterPulsa(this);
  for (QAbstractButton* b : findChildren<QAbstractButton*>())
    if (qobject_cast<QToolButton*>(b) || qobject_cast<QPushButton*>(b)) b->installEventFilter(enter);

  // Tab follows the layout: the boxes at the top, the find bar, the list and its panel, the
  // operations from left to right.
  const auto w = [this](const char* nombre) { return findChild<QWidget*>(nombre); };
  QWidget* orden[] = {w("edEntrada"),   bnRecientes_,   w("edSalida"),   w("edNombreSalida"), w("cbDebug"),
                      w("bnVolver"),    w("edBuscar"),  w("bnAnterior"), w("bnSiguiente"),    w("edLinea"),
                      w("edSegmentos"), w("mmFAN"),     w("twCampos"),   w("bnAnalizar"),     w("bnPeriodos"),
                      w("bnNivelar"),   w("bnAtrasos"), w("bnComprobar")};
  for (size_t i = 0; i + 1 < std::size(orden); ++i)
    if (orden[i] && orden[i + 1]) setTabOrder(orden[i], orden[i + 1]);
}

void TPrincipal::MuestraAvisoInforme() { barraInforme_->show(); }

void TPrincipal::AbreFichero(const std::string& ruta) {
  uf::EjecutaManejador(dialogos_, [&] { CargaFichero(ruta); });
}

void TPrincipal::dragEnterEvent(QDragEnterEvent* e) {
  if (!FicheroSoltado(e->mimeData()).empty()) e->acceptProposedAction();
}

void TPrincipal::dropEvent(QDropEvent* e) {
  const std::string ruta = FicheroSoltado(e->mimeData());
  if (ruta.empty()) return;
  e->acceptProposedAction();
  PageControl_->setCurrentIndex(0);
  AbreFichero(ruta);
}

void TPrincipal::LeeRecientes(const uf::ArchivoIni& ini) {
  recientes_.clear();
  for (size_t i = 1; i <= kMaxRecientes; ++i) {
    const std::string r = ini.LeeTexto(kSeccionRecientes, "Fichero" + std::to_string(i));
    if (!r.empty()) recientes_.push_back(r);
  }
}

void TPrincipal::GrabaRecientes(uf::ArchivoIni& ini) const {
  // Written only once there is something to remember, so a settings file stays as it was.
  if (recientes_.empty()) return;
  ini.BorraSeccion(kSeccionRecientes);
  for (size_t i = 0; i < recientes_.size(); ++i)
    ini.EscribeTexto(kSeccionRecientes, "Fichero" + std::to_string(i + 1), recientes_[i]);
}

void TPrincipal::MenuRecientes() {
  QMenu* menu = bnRecientes_->menu();
  menu->clear();
  if (recientes_.empty()) menu->addAction(QStringLiteral("(ninguno)"))->setEnabled(false);
  for (const std::string& r : recientes_) {
    QAction* a = menu->addAction(uf::DeRuta(r));
    connect(a, &QAction::triggered, this, [this, r] { AbreFichero(r); });
  }
}

}  // namespace fan
