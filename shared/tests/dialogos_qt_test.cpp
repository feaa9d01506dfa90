// The real boxes: titles, icons, buttons, and a question that Escape cannot close.
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "shared/qt/aplicacion.h"
#include "shared/qt/dialogos_qt.h"

class DialogosQtTest : public QObject {
  Q_OBJECT
 private:
  // Acts on the next modal box once it is shown.
  template <typename F>
  void Despues(F f) {
    QTimer::singleShot(0, [f] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      f(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
    });
  }

 private slots:
  void PreguntaSiYNo() {
    uf::DialogosQt d(nullptr, "Ondrilo");
    QMessageBox* vista = nullptr;
    Despues([&](QMessageBox* box) {
      vista = box;
      QCOMPARE(box->windowTitle(), QString("Atención"));
      QCOMPARE(box->icon(), QMessageBox::Question);
      QCOMPARE(box->text(), QString("¿Seguro?\nDe verdad"));
      box->button(QMessageBox::Yes)->click();
    });
    QVERIFY(d.Pregunta("\xBFSeguro?\r\nDe verdad"));
    QVERIFY(vista);
    Despues([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    QVERIFY(!d.Pregunta("x"));
  }

  void PreguntaNoSeCierraConEscape() {
    uf::DialogosQt d(nullptr, "Ondrilo");
    Despues([](QMessageBox* box) {
      QTest::keyClick(box, Qt::Key_Escape);
      box->close();
      QTimer::singleShot(50, [box] {
        QVERIFY(box->isVisible());
        box->button(QMessageBox::Yes)->click();
      });
    });
    QVERIFY(d.Pregunta("x"));
  }

  void AvisoConIconoDeError() {
    uf::DialogosQt d(nullptr, "Ondrilo");
    Despues([](QMessageBox* box) {
      QCOMPARE(box->windowTitle(), QString("Atención"));
      QCOMPARE(box->icon(), QMessageBox::Critical);
      box->button(QMessageBox::Ok)->click();
    });
    d.Aviso("Error");
  }

  // The plain information box: the program's name as title, no icon, OK; also when its text (a
  // pair of FAN records) is laid out in fixed columns.
  void InformacionSinIcono() {
    uf::DialogosQt d(nullptr, "Ondrilo");
    QString tituloCorto;
    QMessageBox::Icon icono = QMessageBox::Information;
    Despues([&](QMessageBox* box) {
      tituloCorto = box->windowTitle();
      icono = box->icon();
      box->button(QMessageBox::Ok)->click();
    });
    d.Informacion("Estos son los registros a sumar:\r\nDAT");
    QCOMPARE(tituloCorto, QString("Ondrilo"));
    QCOMPARE(icono, QMessageBox::NoIcon);
    bool conIcono = true;
    QString titulo;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      QWidget* caja = QApplication::activeModalWidget();
      titulo = caja->windowTitle();
      conIcono = false;
      for (auto* l : caja->findChildren<QLabel*>())
        if (!l->pixmap().isNull()) conIcono = true;
      for (auto* b : caja->findChildren<QPushButton*>()) b->click();
    });
    d.Informacion("Estos son los registros a sumar:\r\n" + std::string(100, 'D'));
    QCOMPARE(titulo, QString("Ondrilo"));
    QVERIFY(!conIcono);
  }

  // A report longer than a screen (many month patterns) scrolls in its view, so OK stays in sight.
  void AvisoLargoEnVistaQueDesplaza() {
    uf::DialogosQt d(nullptr, "Ondrilo");
    std::string informe;
    for (int i = 0; i < 200; ++i) informe += "      XXXXXX\r\n";
    bool enVista = false;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      QWidget* caja = QApplication::activeModalWidget();
      enVista = caja->findChild<QPlainTextEdit*>("texto") != nullptr;
      for (auto* b : caja->findChildren<QPushButton*>()) b->click();
    });
    d.Aviso(informe);
    QVERIFY(enVista);
  }

  // A short report in columns (a few month patterns) is shown in the fixed-pitch view too.
  void AvisoEnColumnasEnVistaFija() {
    uf::DialogosQt d(nullptr, "Ondrilo");
    QString texto;
    bool fija = false;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      QWidget* caja = QApplication::activeModalWidget();
      if (auto* vista = caja->findChild<QPlainTextEdit*>("texto")) {
        texto = vista->toPlainText();
        fija = vista->font().family() == QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
      }
      for (auto* b : caja->findChildren<QPushButton*>()) b->click();
    });
    d.AvisoEnColumnas("     X\r\n    X \r\n   XX");
    QCOMPARE(texto, QStringLiteral("     X\n    X \n   XX"));
    QVERIFY(fija);
  }

  // The question's buttons carry the system's own captions, in the system's language.
  void BotonesEnElIdiomaDelSistema() {
    QTranslator* t = uf::TraduccionesQt(QLocale(QLocale::Spanish, QLocale::Spain), qApp);
    if (!t) QSKIP("no Qt translations installed");
    QCoreApplication::installTranslator(t);
    QMessageBox box(QMessageBox::Question, "x", "x", QMessageBox::Yes | QMessageBox::No);
    const QString si = box.button(QMessageBox::Yes)->text();
    QCoreApplication::removeTranslator(t);
    delete t;
    QCOMPARE(si, QString("&S\u00ED"));
    QVERIFY(!uf::TraduccionesQt(QLocale::c(), qApp));
  }

  // A report in fixed columns keeps them: a fixed-pitch view that does not wrap, the closing
  // question in sight below it, and still only Yes or No closes the question.
  void PreguntaEnColumnas() {
    uf::DialogosQt d(nullptr, "Ondrilo");
    const std::string informe = "CONCEPTO" + std::string(91, ' ') + "\r\nCA01" + std::string(95, '.');
    QString nombre, texto, cierre, familia;
    bool sinAjuste = false, abiertaTrasEscape = false;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      QWidget* caja = QApplication::activeModalWidget();
      nombre = caja->objectName();
      if (auto* vista = caja->findChild<QPlainTextEdit*>("texto")) {
        texto = vista->toPlainText();
        sinAjuste = vista->lineWrapMode() == QPlainTextEdit::NoWrap;
        familia = vista->font().family();
      }
      if (auto* etiqueta = caja->findChild<QLabel*>("cierre")) cierre = etiqueta->text();
      QTest::keyClick(caja, Qt::Key_Escape);
      caja->close();
      QTimer::singleShot(50, [&, caja] {
        abiertaTrasEscape = caja->isVisible();
        for (auto* b : caja->findChildren<QPushButton*>())
          if (b->text().contains("Yes")) b->click();
      });
    });
    QVERIFY(d.Pregunta(informe + "\r\n\r\n\xBFVisualizar?"));
    QCOMPARE(nombre, QString("Pregunta"));
    QCOMPARE(texto, QString::fromStdString(informe).replace("\r\n", "\n"));
    QVERIFY(sinAjuste);
    QCOMPARE(familia, QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    QCOMPARE(cierre, QString("¿Visualizar?"));
    QVERIFY(abiertaTrasEscape);
  }
};

QTEST_MAIN(DialogosQtTest)
#include "dialogos_qt_test.moc"
