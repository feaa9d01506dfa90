// The query step of the window: the "Schema.ini" section, the query over the cleaned file shown
// in grRejilla, the SQL page and the export to a SYLK file.
#include <QAbstractTableModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <span>
#include <string>

#include "converter/consulta/consulta.h"
#include "converter/consulta/driver.h"
#include "converter/consulta/esquema.h"
#include "converter/consulta/salida.h"
#include "converter/consulta/tabla_texto.h"
#include "converter/gui/uprincipal.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/qt/texto_qt.h"

namespace conv {

namespace {

// The rows of the open query for grRejilla. Rows are read from the engine only when the view
// shows them (ResultadoPaginado keeps a bounded cache), so the first rows of any listing show at
// once and scrolling to the end of a large one reads no more than it must.
class ModeloRejilla : public QAbstractTableModel {
 public:
  // "alFallar" is told, once, when reading rows fails while the view paints.
  ModeloRejilla(QObject* padre, std::function<void(const std::string&)> alFallar)
      : QAbstractTableModel(padre), alFallar_(std::move(alFallar)) {}

  void Pon(std::unique_ptr<ResultadoPaginado> r, size_t filas) {
    beginResetModel();
    r_ = std::move(r);
    filas_ = static_cast<int>(std::min<size_t>(filas, std::numeric_limits<int>::max()));
    fallo_ = false;
    endResetModel();
  }
  void Cierra() { Pon(nullptr, 0); }
  bool Abierto() const { return r_ != nullptr; }

  int rowCount(const QModelIndex& padre = QModelIndex()) const override {
    return padre.isValid() || !r_ ? 0 : filas_;
  }
  int columnCount(const QModelIndex& padre = QModelIndex()) const override {
    return padre.isValid() || !r_ ? 0 : r_->Columnas();
  }

  QVariant data(const QModelIndex& i, int rol) const override {
    if (!r_ || fallo_ || (rol != Qt::DisplayRole && rol != Qt::TextAlignmentRole)) return {};
    Valor v;
    try {
      v = r_->ValorEn(static_cast<size_t>(i.row()), i.column());
    } catch (const uf::ErrorSistema& e) {
      Falla(e.what());
      return {};
    }
    const bool numero = v.tipo == TipoValor::kReal || v.tipo == TipoValor::kEntero;
    if (rol == Qt::TextAlignmentRole)
      return numero ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                    : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    switch (v.tipo) {
      case TipoValor::kNulo:
        return {};
      case TipoValor::kEntero:
        return Locale().toString(static_cast<qlonglong>(v.entero));
      case TipoValor::kReal:
        return Locale().toString(v.real, 'f', QLocale::FloatingPointShortest);
      case TipoValor::kTexto:
        return QString::fromUtf8(v.texto.data(), static_cast<qsizetype>(v.texto.size()));
    }
    return {};
  }

  QVariant headerData(int seccion, Qt::Orientation o, int rol) const override {
    if (rol != Qt::DisplayRole || !r_) return {};
    if (o == Qt::Vertical) return seccion + 1;
    return QString::fromStdString(r_->Campos()[static_cast<size_t>(seccion)]);
  }

 private:
  // The decimal separator of the user's locale, thousands not grouped (as in the listing).
  static QLocale Locale() {
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
  }

  // Painting goes on; the error is shown once, after it, and the query is closed.
  void Falla(const std::string& texto) const {
    if (fallo_) return;
    fallo_ = true;
    QTimer::singleShot(0, const_cast<ModeloRejilla*>(this), [f = alFallar_, texto] { f(texto); });
  }

  std::function<void(const std::string&)> alFallar_;
  mutable std::unique_ptr<ResultadoPaginado> r_;  // reading fills its cache
  int filas_ = 0;
  mutable bool fallo_ = false;
};

}  // namespace

struct TPrincipal::EstadoConsulta {
  std::unique_ptr<Conexion> conexion;  // of the last load; none before the first
  std::string sql;                     // the statement of the open query
  ModeloRejilla* modelo = nullptr;
  QLabel* pie = nullptr;          // the grid's footer line: the row count
  QLabel* noNumericos = nullptr;  // beside it: the loaded listing's values that are not numbers
  QTableView* rejilla = nullptr;

  // Closes the query: the grid empties.
  void Cierra() {
    modelo->Cierra();
    sql.clear();
    pie->clear();
  }

  // Opens "sql" over the connection into the grid. Throws uf::ErrorSistema, leaving it closed.
  void Abre(const std::string& sentencia);
};

void TPrincipal::EstadoConsulta::Abre(const std::string& sentencia) {
  auto r = std::make_unique<ResultadoPaginado>(*conexion, sentencia);
  const size_t filas = r->Filas();
  modelo->Pon(std::move(r), filas);
  sql = sentencia;
  pie->setText(filas == 1 ? QStringLiteral("1 fila")
                          : QLocale().toString(static_cast<qulonglong>(filas)) + QStringLiteral(" filas"));
  // Columns as wide as their titles and first rows, within reason; the user resizes them.
  const QFontMetrics fm = rejilla->fontMetrics();
  const int muestra = std::min(modelo->rowCount(), 50);
  for (int c = 0; c < modelo->columnCount(); ++c) {
    int ancho = fm.horizontalAdvance(modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 24;
    for (int f = 0; f < muestra; ++f)
      ancho = std::max(ancho, fm.horizontalAdvance(modelo->index(f, c).data().toString()) + 12);
    rejilla->setColumnWidth(c, std::min(ancho, 40 * fm.averageCharWidth()));
  }
}

void TPrincipal::BorraConsulta::operator()(EstadoConsulta* e) const {
  if (e && e->modelo) e->modelo->Cierra();  // the rows go before their connection
  delete e;
}

void TPrincipal::PreparaConsulta() {
  consulta_.reset(new EstadoConsulta);
  consulta_->rejilla = grRejilla_;
  consulta_->modelo = new ModeloRejilla(this, [this](const std::string& texto) {
    consulta_->Cierra();
    dialogos_.Error(texto);
  });
  grRejilla_->setModel(consulta_->modelo);
  // Long text wraps inside its cell; rows keep one fixed height, so a million rows scroll smoothly.
  grRejilla_->setWordWrap(true);
  grRejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grRejilla_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grRejilla_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grRejilla_->verticalHeader()->setDefaultSectionSize(grRejilla_->fontMetrics().height() + 6);
  grRejilla_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

  consulta_->pie = new QLabel;
  consulta_->pie->setObjectName("lbPie");
  consulta_->noNumericos = new QLabel;
  consulta_->noNumericos->setObjectName("lbNoNumericos");
  consulta_->noNumericos->setWordWrap(true);
  auto* lineaPie = new QHBoxLayout;
  lineaPie->setSpacing(3 * consulta_->pie->fontMetrics().averageCharWidth());
  lineaPie->addWidget(consulta_->pie);
  lineaPie->addWidget(consulta_->noNumericos, 1);
  static_cast<QBoxLayout*>(gbDownload_->layout())->addLayout(lineaPie);

  mmSQL_->setPlaceholderText(QStringLiteral("SELECT * FROM VENTAS#LST#txt"));
  auto* ayuda = new QLabel(QStringLiteral(
      "Consultas de solo lectura (SELECT) con el dialecto SQL de SQLite. Cada tabla es un fichero de la "
      "carpeta del listado, con «#» en lugar de cada «.» (VENTAS#LST#txt) o entre corchetes "
      "([VENTAS.LST.txt]); los nombres de campo con espacios van entre corchetes ([Importe total])."));
  ayuda->setObjectName("lbAyudaSQL");
  ayuda->setWordWrap(true);
  TabSheet1_->layout()->addWidget(ayuda);
}

void TPrincipal::AbreConsulta(const ListadoLimpio& limpio) {
  EscribeEsquema(limpio);
  consulta_->Cierra();
  consulta_->noNumericos->clear();
  std::string carpeta = uf::CarpetaDe(limpio.fichero);
  const std::string fichero = limpio.fichero.substr(carpeta.size());
  if (carpeta.empty()) carpeta = "./";
  consulta_->conexion.reset();
  consulta_->conexion = std::make_unique<Conexion>(ParametrosConexion{carpeta});
  // Values of numeric columns that the driver reads as NULL without their being blank.
  const DefinicionTabla definicion = LeeDefinicion(carpeta, fichero);
  const auto lineas = std::span<const std::string_view>(limpio.lineas).subspan(limpio.lineas.empty() ? 0 : 1);
  QStringList avisos;
  for (const std::string& a : AvisosNoNumericos(definicion, CuentaNoNumericos(definicion, lineas)))
    avisos << QString::fromStdString(a);
  const std::string sql = SentenciaCarga(fichero);
  consulta_->Abre(sql);
  consulta_->noNumericos->setText(avisos.join(QStringLiteral("; ")));
  mmSQL_->setPlainText(QString::fromStdString(sql));
  bnExportar_->setEnabled(true);
}

void TPrincipal::bnSQLClick() {
  if (!consulta_->conexion) {
    dialogos_.Informacion(
        "Cargue primero un listado: elija el fichero de entrada en la p\xE1gina \"Exportar\" y despu\xE9s "
        "escriba aqu\xED la consulta.");
    return;
  }
  consulta_->Cierra();
  consulta_->Abre(mmSQL_->toPlainText().toStdString());
  PageControl_->setCurrentWidget(pgPrincipal_);
}

void TPrincipal::bnExportarClick() {
  if (!consulta_->modelo->Abierto()) {
    dialogos_.Informacion(
        "No hay ning\xFAn resultado que exportar: la \xFAltima consulta fall\xF3. Ejecute una consulta en la "
        "p\xE1gina \"SQL\" o cargue de nuevo el listado.");
    return;
  }
  // The dialog starts in the listing's folder, where a clerk looks for the spreadsheet.
  auto elegido =
      dialogos_.GuardaFichero("", consulta_->conexion->Parametros().carpeta, "Libro de Excel (*.xls)");
  if (!elegido) return;
  std::string ruta = *elegido;
  if (ruta.substr(uf::CarpetaDe(ruta).size()).find('.') == std::string::npos) ruta += ".xls";
  // A statement of its own, read from the first row to the last: the grid keeps its place.
  conv::Consulta q(*consulta_->conexion, consulta_->sql);
  EscribeSylk(q, ruta);
  if (dialogos_.Pregunta("El fichero ha sido creado correctamente:\r\n" + uf::ACp1252(uf::DeRuta(ruta)) +
                         "\r\n\xBF Desea abrirlo ahora ?"))
    abreDireccion(QUrl::fromLocalFile(uf::DeRuta(ruta)).toString());
}

}  // namespace conv
