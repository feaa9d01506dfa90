// The query step of the window: the "Schema.ini" section, the query over the cleaned file shown
// in grRejilla, the SQL page and the export to a SYLK file. Loading, running a statement (its
// row count included) and exporting run off the window's thread (trabajo.h).
#include <QAbstractTableModel>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "converter/consulta/consulta.h"
#include "converter/consulta/driver.h"
#include "converter/consulta/esquema.h"
#include "converter/consulta/funciones.h"
#include "converter/consulta/presentacion.h"
#include "converter/consulta/exportacion.h"
#include "converter/consulta/tabla_texto.h"
#include "converter/consulta/xlsx.h"
#include "converter/core/limpieza.h"
#include "converter/gui/modelo_lineas.h"
#include "converter/gui/regla_columnas.h"
#include "converter/gui/trabajo.h"
#include "converter/gui/uprincipal.h"
#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/recorte.h"
#include "shared/qt/manejador.h"
#include "shared/qt/texto_qt.h"

namespace conv {

namespace {

// What "Copiar" takes from a cell: numbers with the locale's decimal separator and no grouping,
// as a spreadsheet of that locale reads them when pasted.
constexpr int kRolCopia = Qt::UserRole + 1;

// The rows of the open query for grRejilla. Rows are read from the engine only when the view
// shows them (ResultadoPaginado keeps a bounded cache), so the first rows of any listing show at
// once and scrolling to the end of a large one reads no more than it must.
class ModeloRejilla : public QAbstractTableModel {
 public:
  // "alFallar" is told, once, when reading rows fails while the view paints.
  ModeloRejilla(QObject* padre, std::function<void(const std::string&)> alFallar)
      : QAbstractTableModel(padre), alFallar_(std::move(alFallar)) {}

  // "decimales": per column, the decimals a listing's Double field shows; -1 for any other.
  void Pon(std::unique_ptr<ResultadoPaginado> r, size_t filas, std::vector<int> decimales = {}) {
    beginResetModel();
    r_ = std::move(r);
    filas_ = static_cast<int>(std::min<size_t>(filas, std::numeric_limits<int>::max()));
    decimales_ = std::move(decimales);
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
    if (!r_ || fallo_ || (rol != Qt::DisplayRole && rol != Qt::TextAlignmentRole && rol != kRolCopia))
      return {};
    Valor v;
    try {
      v = r_->ValorEn(static_cast<size_t>(i.row()), i.column());
    } catch (const std::bad_alloc&) {
      Falla("Out of memory");
      return {};
    } catch (const std::exception& e) {
      Falla(e.what());
      return {};
    }
    const bool numero = v.tipo == TipoValor::kReal || v.tipo == TipoValor::kEntero;
    if (rol == Qt::TextAlignmentRole)
      return numero ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                    : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    const QLocale l;
    const std::string decimal = l.decimalPoint().toStdString();
    const std::string miles = rol == kRolCopia ? std::string() : l.groupSeparator().toStdString();
    switch (v.tipo) {
      case TipoValor::kNulo:
        return {};
      case TipoValor::kEntero:
        return QString::fromStdString(NumeroRejilla(v.entero, miles));
      case TipoValor::kReal: {
        const size_t c = static_cast<size_t>(i.column());
        return QString::fromStdString(
            NumeroRejilla(v.real, c < decimales_.size() ? decimales_[c] : -1, decimal, miles));
      }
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
  // Painting goes on; the error is shown once, after it, and the query is closed.
  void Falla(const std::string& texto) const {
    if (fallo_) return;
    fallo_ = true;
    QTimer::singleShot(0, const_cast<ModeloRejilla*>(this), [f = alFallar_, texto] { f(texto); });
  }

  std::function<void(const std::string&)> alFallar_;
  mutable std::unique_ptr<ResultadoPaginado> r_;  // reading fills its cache
  int filas_ = 0;
  std::vector<int> decimales_;
  mutable bool fallo_ = false;
};

// The connection a worker is using, for "Cancelar" on the window's thread: set and cleared by the
// worker, interrupted by the window, under one lock so that it never outlives its use.
class Interruptor {
 public:
  void Pon(Conexion* c) {
    std::lock_guard l(m_);
    c_ = c;
  }
  void Interrumpe() {
    std::lock_guard l(m_);
    if (c_) c_->Interrumpe();
  }

 private:
  std::mutex m_;
  Conexion* c_ = nullptr;
};

// The rows of another Filas, counted as they pass (for the export's progress bar).
class FilasContadas : public Filas {
 public:
  FilasContadas(Filas& f, std::atomic<size_t>& n) : f_(f), n_(n) {}
  const std::vector<std::string>& Campos() const override { return f_.Campos(); }
  bool Siguiente() override {
    const bool hay = f_.Siguiente();
    if (hay) n_.fetch_add(1, std::memory_order_relaxed);
    return hay;
  }
  Valor Columna(int i) const override { return f_.Columna(i); }
  void Reinicia() override {
    f_.Reinicia();
    n_ = 0;
  }

 private:
  Filas& f_;
  std::atomic<size_t>& n_;
};

// "sql" without the blanks and semicolons that end it, so that it can stand in a subquery.
std::string SinFinal(const std::string& sql) {
  return std::string(uf::RecortaDerecha(sql, uf::kFinDeSentencia));
}

const QString kOcupado = QStringLiteral("Espere a que termine la operación en curso o pulse «Cancelar».");

}  // namespace

struct TPrincipal::EstadoConsulta {
  std::unique_ptr<Conexion> conexion;    // of the last load; none before the first
  ParametrosConexion parametros;         // its folder and options
  std::string tabla;                     // the listing's table name ("#" for ".")
  std::string fichero;                   // the cleaned file's name, as a bracketed name gives it
  std::map<std::string, int> decimales;  // of the listing's Double fields, by field name
  std::string sql;                       // the statement of the open query
  std::string base;                      // the statement before a click on a title sorted it
  int orden = -1;                        // the column it is sorted by, or -1
  bool descendente = false;
  ModeloRejilla* modelo = nullptr;
  QLabel* pie = nullptr;          // the grid's footer line: the row count
  QLabel* noNumericos = nullptr;  // beside it: the loaded listing's values that are not numbers
  QTableView* rejilla = nullptr;
  QStatusBar* barra = nullptr;
  Trabajo* trabajo = nullptr;
  QLineEdit* entrada = nullptr;
  std::vector<QWidget*> bloqueables;  // disabled while work runs

  // Closes the query: the grid empties.
  void Cierra() {
    modelo->Cierra();
    sql.clear();
    pie->clear();
  }

  // Shows a result in the grid.
  void Pon(std::unique_ptr<ResultadoPaginado> r, size_t filas, const std::string& sentencia);

  // Runs "tarea" off the window's thread with the window's controls locked; false when the user
  // cancelled it (an error after the cancel is its consequence, not reported). Throws its error.
  bool Trabaja(const QString& que, const std::function<void()>& tarea, std::function<void()> alCancelar,
               std::function<int()> avance = {});

  // Opens "sentencia" over the connection into the grid; false when cancelled (the grid stays
  // empty and the window says so). Throws uf::ErrorSistema, leaving it closed.
  bool Ejecuta(const std::string& sentencia);

  void Dice(const QString& texto) {
    pie->setText(texto);
    barra->showMessage(texto);
  }
};

bool TPrincipal::EstadoConsulta::Trabaja(const QString& que, const std::function<void()>& tarea,
                                         std::function<void()> alCancelar, std::function<int()> avance) {
  std::vector<std::pair<QWidget*, bool>> antes;
  for (QWidget* w : bloqueables) {
    antes.emplace_back(w, w->isEnabled());
    w->setEnabled(false);
  }
  const bool soloLectura = entrada->isReadOnly();
  entrada->setReadOnly(true);
  barra->clearMessage();
  auto restaura = [&] {
    for (auto& [w, activo] : antes) w->setEnabled(activo);
    entrada->setReadOnly(soloLectura);
  };
  try {
    trabajo->Ejecuta(que, tarea, std::move(alCancelar), std::move(avance));
  } catch (const uf::ErrorSistema&) {
    restaura();
    if (trabajo->Cancelado()) return false;
    throw;
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
  return !trabajo->Cancelado();
}

void TPrincipal::EstadoConsulta::Pon(std::unique_ptr<ResultadoPaginado> r, size_t filas,
                                     const std::string& sentencia) {
  // A field read unchanged from the listing's Double column shows the listing's decimals.
  std::vector<int> dec;
  for (int c = 0; c < r->Columnas(); ++c) {
    const auto [t, campo] = r->Origen(c);
    const auto d = decimales.find(campo);
    const bool delListado =
        !t.empty() && (uf::IgualSinCasoAscii(t, tabla) || uf::IgualSinCasoAscii(t, fichero));
    dec.push_back(delListado && d != decimales.end() ? d->second : -1);
  }
  modelo->Pon(std::move(r), filas, std::move(dec));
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

bool TPrincipal::EstadoConsulta::Ejecuta(const std::string& sentencia) {
  Cierra();
  Conexion* con = conexion.get();
  std::unique_ptr<ResultadoPaginado> r;
  size_t filas = 0;
  bool hecho = false;
  try {
    hecho = Trabaja(
        QStringLiteral("Ejecutando la consulta…"),
        [&] {
          r = std::make_unique<ResultadoPaginado>(*con, sentencia);
          filas = r->Filas();
          if (filas) r->ValorEn(0, 0);  // the first page, read here rather than while painting
        },
        [con] { con->Interrumpe(); });
  } catch (...) {
    r.reset();
    con->Reanuda();
    throw;
  }
  if (!hecho) r.reset();
  con->Reanuda();
  if (!hecho) {
    Dice(QStringLiteral("Consulta cancelada."));
    return false;
  }
  Pon(std::move(r), filas, sentencia);
  return true;
}

void TPrincipal::BorraConsulta::operator()(EstadoConsulta* e) const {
  if (e && e->modelo) e->modelo->Cierra();  // the rows go before their connection
  delete e;
}

void TPrincipal::PreparaConsulta() {
  consulta_.reset(new EstadoConsulta);
  consulta_->rejilla = grRejilla_;
  consulta_->barra = statusBar();
  consulta_->trabajo = trabajo_;
  consulta_->entrada = edEntrada_;
  consulta_->modelo = new ModeloRejilla(this, [this](const std::string& texto) {
    consulta_->Cierra();
    dialogos_.Error(texto);
  });
  grRejilla_->setModel(consulta_->modelo);
  // Long text wraps inside its cell; rows keep one fixed height, so a million rows scroll smoothly.
  grRejilla_->setWordWrap(true);
  grRejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grRejilla_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grRejilla_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grRejilla_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grRejilla_->verticalHeader()->setDefaultSectionSize(grRejilla_->fontMetrics().height() + 6);
  grRejilla_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grRejilla_->horizontalHeader()->setSectionsClickable(true);
  grRejilla_->horizontalHeader()->setToolTip(QStringLiteral("Pulse un título para ordenar por esa columna"));
  connect(grRejilla_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          uf::Manejador(dialogos_, [this](int c) { OrdenaPor(c); }));

  auto* copiar = new QAction(QStringLiteral("&Copiar"), grRejilla_);
  copiar->setObjectName("acCopiar");
  copiar->setShortcut(QKeySequence::Copy);
  copiar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(copiar, &QAction::triggered, this, uf::Manejador(dialogos_, [this] { Copia(); }));
  grRejilla_->addAction(copiar);
  grRejilla_->setContextMenuPolicy(Qt::ActionsContextMenu);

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
  bnSQL_->setToolTip(QStringLiteral("Ejecutar la instrucción SQL (Ctrl+Intro)"));
  auto* ayuda = new QLabel(
      QStringLiteral(
          "Consultas de solo lectura (SELECT) con el dialecto SQL de SQLite. Cada tabla es un fichero de la "
          "carpeta del listado, con «#» en lugar de cada «.» (VENTAS#LST#txt) o entre corchetes "
          "([VENTAS.LST.txt]); los nombres de campo con espacios van entre corchetes ([Importe total]). ") +
      QString::fromStdString(AyudaFunciones()) + QStringLiteral(" Ctrl+Intro ejecuta la instrucción."));
  ayuda->setObjectName("lbAyudaSQL");
  ayuda->setWordWrap(true);
  TabSheet1_->layout()->addWidget(ayuda);

  // The statements run in this session, newest first.
  cbHistorial_ = new QComboBox;
  cbHistorial_->setObjectName("cbHistorial");
  cbHistorial_->setMinimumContentsLength(60);
  cbHistorial_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbHistorial_->setToolTip(QStringLiteral("Las últimas instrucciones ejecutadas"));
  auto* lbHistorial = new QLabel(QStringLiteral("Ú&ltimas:"));
  lbHistorial->setObjectName("lbHistorial");
  lbHistorial->setBuddy(cbHistorial_);
  connect(cbHistorial_, &QComboBox::activated, this,
          [this](int i) { mmSQL_->setPlainText(cbHistorial_->itemData(i).toString()); });
  if (auto* botones = qobject_cast<QHBoxLayout*>(TabSheet1_->layout()->itemAt(0)->layout())) {
    botones->insertWidget(1, lbHistorial);
    botones->insertWidget(2, cbHistorial_, 1);
  }

  consulta_->bloqueables = {bnExaminar_, bnRecientes_, bnSQL_,
                            bnExportar_, cbHistorial_, grRejilla_->horizontalHeader()};
}

bool TPrincipal::Ocupado() const { return trabajo_->Ocupado(); }

void TPrincipal::Cancela() { trabajo_->Cancela(); }

void TPrincipal::CargaListado(const std::string& fichero) {
  if (Ocupado()) return;
  std::optional<ListadoLimpio> limpio;
  bool hecho = false;
  try {
    hecho = consulta_->Trabaja(
        QStringLiteral("Leyendo y limpiando el listado…"),
        [&] {
          limpio = LimpiaListado(fichero);
          CompruebaNombreDescribible(limpio->fichero);  // before the cleaned file is written
          if (!trabajo_->Cancelado()) EscribeLimpio(*limpio);
        },
        [] {});
  } catch (...) {
    // The cleaned lines show even when their file could not be written.
    if (limpio) modelo_->Pon(limpio->datos, limpio->lineas);
    throw;
  }
  if (!hecho) {
    modelo_->Vacia();
    consulta_->Cierra();
    consulta_->conexion.reset();
    bnExportar_->setEnabled(false);
    consulta_->Dice(QStringLiteral("Carga cancelada."));
    return;
  }
  modelo_->Pon(limpio->datos, limpio->lineas);
  panelColumnas_->Pon(*limpio);
  lbAvisoColumnas_->setVisible(limpio->Columnas() == 1);
  AbreConsulta(*limpio);
  AnadeReciente(fichero);
}

void TPrincipal::AbreConsulta(const ListadoLimpio& limpio) {
  std::string carpeta = uf::CarpetaDe(limpio.fichero);
  const std::string nombre = limpio.fichero.substr(carpeta.size());
  if (carpeta.empty()) carpeta = "./";
  const std::string tabla = NombreTabla(nombre);
  const std::string sql = SentenciaCarga(nombre);
  const ParametrosConexion parametros{carpeta};
  consulta_->noNumericos->clear();

  std::unique_ptr<Conexion> con;
  std::unique_ptr<ResultadoPaginado> r;
  size_t filas = 0;
  std::map<std::string, int> decimales;
  std::vector<std::string> avisos;  // values of numeric columns read as NULL without being blank
  bool esquema = false;
  Interruptor interruptor;
  bool hecho = false;
  try {
    hecho = consulta_->Trabaja(
        QStringLiteral("Leyendo el listado…"),
        [&] {
          EscribeEsquema(limpio);
          esquema = true;
          if (trabajo_->Cancelado()) return;
          con = std::make_unique<Conexion>(parametros);
          interruptor.Pon(con.get());
          if (trabajo_->Cancelado()) return;
          const auto datos =
              std::span<const std::string_view>(limpio.lineas).subspan(limpio.lineas.empty() ? 0 : 1);
          const DefinicionTabla definicion = DefinicionDeListado(limpio);
          decimales = DecimalesDeCampos(definicion, datos);
          avisos = AvisosNoNumericos(definicion, CuentaNoNumericos(definicion, datos));
          r = std::make_unique<ResultadoPaginado>(*con, sql);
          filas = r->Filas();
          if (filas) r->ValorEn(0, 0);
        },
        [&] { interruptor.Interrumpe(); });
  } catch (...) {
    interruptor.Pon(nullptr);
    r.reset();
    // Once the schema is written, the last load's query is gone: the grid stays empty.
    if (esquema) {
      consulta_->Cierra();
      consulta_->conexion = std::move(con);
      consulta_->parametros = parametros;
      consulta_->tabla = tabla;
      consulta_->fichero = nombre;
    }
    throw;
  }
  interruptor.Pon(nullptr);
  consulta_->Cierra();
  if (!hecho) {
    r.reset();
    con.reset();
    modelo_->Vacia();
    consulta_->conexion.reset();
    bnExportar_->setEnabled(false);
    consulta_->Dice(QStringLiteral("Carga cancelada."));
    return;
  }
  consulta_->conexion = std::move(con);
  consulta_->parametros = parametros;
  consulta_->tabla = tabla;
  consulta_->fichero = nombre;
  consulta_->decimales = std::move(decimales);
  consulta_->base = sql;
  consulta_->orden = -1;
  grRejilla_->horizontalHeader()->setSortIndicatorShown(false);
  consulta_->Pon(std::move(r), filas, sql);
  QStringList lista;
  for (const std::string& a : avisos) lista << QString::fromStdString(a);
  consulta_->noNumericos->setText(lista.join(QStringLiteral("; ")));
  mmSQL_->setPlainText(QString::fromStdString(sql));
  bnExportar_->setEnabled(true);
}

void TPrincipal::AplicaColumnas(const ListadoLimpio& limpio) {
  AbreConsulta(limpio);
  lbAvisoColumnas_->setVisible(limpio.Columnas() == 1);
  PageControl_->setCurrentWidget(pgPrincipal_);
}

void TPrincipal::bnSQLClick() {
  if (!consulta_->conexion) {
    dialogos_.Informacion(
        "Cargue primero un listado: elija el fichero de entrada en la p\xE1gina \"Exportar\" y despu\xE9s "
        "escriba aqu\xED la consulta.");
    return;
  }
  if (Ocupado()) {
    statusBar()->showMessage(kOcupado);
    return;
  }
  const QString texto = mmSQL_->toPlainText();
  // Into the drop-down of the last statements, newest first, each once.
  for (int i = cbHistorial_->count() - 1; i >= 0; --i)
    if (cbHistorial_->itemData(i).toString() == texto) cbHistorial_->removeItem(i);
  cbHistorial_->insertItem(0, texto.simplified(), texto);
  while (cbHistorial_->count() > 20) cbHistorial_->removeItem(cbHistorial_->count() - 1);
  cbHistorial_->setCurrentIndex(0);

  const std::string sql = texto.toStdString();
  consulta_->base = sql;
  consulta_->orden = -1;
  grRejilla_->horizontalHeader()->setSortIndicatorShown(false);
  if (consulta_->Ejecuta(sql)) PageControl_->setCurrentWidget(pgPrincipal_);
}

void TPrincipal::OrdenaPor(int columna) {
  if (Ocupado() || !consulta_->conexion || !consulta_->modelo->Abierto()) return;
  const bool descendente = consulta_->orden == columna && !consulta_->descendente;
  // Over the statement's rows as they stand: materialized first, so that its own LIMIT (or TOP,
  // turned into LIMIT here, as only a leading one counts) picks the same rows as before.
  const std::string sql = "WITH tabulor_orden AS MATERIALIZED (\n" + SinFinal(ReescribeTop(consulta_->base)) +
                          "\n) SELECT * FROM tabulor_orden ORDER BY " + std::to_string(columna + 1) +
                          (descendente ? " DESC" : "");
  auto* titulos = grRejilla_->horizontalHeader();
  titulos->setSortIndicatorShown(false);
  consulta_->orden = -1;
  if (!consulta_->Ejecuta(sql)) return;
  consulta_->orden = columna;
  consulta_->descendente = descendente;
  titulos->setSortIndicator(columna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
  titulos->setSortIndicatorShown(true);
}

void TPrincipal::Copia() {
  const QModelIndexList elegidas = grRejilla_->selectionModel()->selectedIndexes();
  if (elegidas.isEmpty()) return;
  std::set<int> filas, columnas;
  std::set<std::pair<int, int>> celdas;
  for (const QModelIndex& i : elegidas) {
    filas.insert(i.row());
    columnas.insert(i.column());
    celdas.emplace(i.row(), i.column());
  }
  // One line per row, the columns of the selection in order, tab-separated; a cell of a column
  // that is not selected in that row stays empty, so the cells keep their places when pasted.
  QString texto;
  for (const int f : filas) {
    bool primera = true;
    for (const int c : columnas) {
      if (!primera) texto += '\t';
      primera = false;
      if (!celdas.count({f, c})) continue;
      QString celda = consulta_->modelo->index(f, c).data(kRolCopia).toString();
      celda.replace('\t', ' ').replace('\r', ' ').replace('\n', ' ');
      texto += celda;
    }
    texto += '\n';
  }
  QGuiApplication::clipboard()->setText(texto);
}

void TPrincipal::bnExportarClick() {
  if (Ocupado()) {
    statusBar()->showMessage(kOcupado);
    return;
  }
  if (!consulta_->modelo->Abierto()) {
    dialogos_.Informacion(
        "No hay ning\xFAn resultado que exportar: la \xFAltima consulta fall\xF3. Ejecute una consulta en la "
        "p\xE1gina \"SQL\" o cargue de nuevo el listado.");
    return;
  }
  // The dialog starts where the last export went, else in the listing's folder. The type follows
  // the extension typed; a name without one takes the chosen type's.
  static const struct {
    const char* filtro;
    const char* extension;
    FormatoExportacion formato;
  } kTipos[] = {
      {"Libro de Excel (*.xls)", ".xls", FormatoExportacion::kSylk},
      {"Libro de Excel 2007 (*.xlsx)", ".xlsx", FormatoExportacion::kXlsx},
      {"CSV (*.csv)", ".csv", FormatoExportacion::kCsv},
  };
  std::string filtros;
  for (const auto& t : kTipos) filtros += (filtros.empty() ? "" : ";;") + std::string(t.filtro);
  const std::string inicial = !pathSalida_.empty() ? pathSalida_ : consulta_->conexion->Parametros().carpeta;
  std::string elegido;
  auto nombre = dialogos_.GuardaFicheroTipo("", inicial, filtros, elegido);
  if (!nombre) return;
  const auto* tipo = &kTipos[0];
  for (const auto& t : kTipos)
    if (elegido == t.filtro) tipo = &t;
  std::string ruta = *nombre;
  if (ruta.substr(uf::CarpetaDe(ruta).size()).find('.') == std::string::npos) ruta += tipo->extension;
  const FormatoExportacion formato = FormatoDeNombre(ruta, tipo->formato);
  // A connection of its own, read from the first row to the last: the grid keeps its place and
  // goes on reading its own rows meanwhile.
  const ParametrosConexion parametros = consulta_->parametros;
  const std::string sql = consulta_->sql;
  Interruptor interruptor;
  bool escrito = false;
  ResultadoExportacion r;
  std::atomic<size_t> filas{0};
  const size_t total = static_cast<size_t>(consulta_->modelo->rowCount());
  const bool hecho = consulta_->Trabaja(
      QStringLiteral("Exportando…"),
      [&] {
        Conexion con(parametros);
        interruptor.Pon(&con);
        try {
          if (!trabajo_->Cancelado()) {
            conv::Consulta q(con, sql);
            FilasContadas contadas(q, filas);
            r = Exporta(contadas, ruta, formato);
            escrito = true;
          }
        } catch (...) {
          interruptor.Pon(nullptr);
          throw;
        }
        interruptor.Pon(nullptr);
      },
      [&] { interruptor.Interrumpe(); },
      [&] { return total ? static_cast<int>(std::min<size_t>(filas.load() * 1000 / total, 1000)) : 0; });
  if (!hecho && !escrito) {
    statusBar()->showMessage(QStringLiteral("Exportación cancelada: no se ha escrito ningún fichero."));
    return;
  }
  pathSalida_ = uf::CarpetaDe(ruta);
  if (r.hojas > 1)
    dialogos_.Informacion("El resultado no cabe en una hoja de c\xE1lculo: el libro lo reparte en " +
                          std::to_string(r.hojas) + " hojas de hasta " +
                          uf::ACp1252(QLocale().toString(static_cast<qulonglong>(kFilasHojaXlsx - 1))) +
                          " filas cada una.");
  if (dialogos_.Pregunta("El fichero ha sido creado correctamente:\r\n" + uf::ACp1252(uf::DeRuta(ruta)) +
                         "\r\n\xBF Desea abrirlo ahora ?"))
    abreDireccion(QUrl::fromLocalFile(uf::DeRuta(ruta)).toString());
}

}  // namespace conv
