// The real boxes: titles, icons, buttons, and a question that Escape cannot close.
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
};

QTEST_MAIN(DialogosQtTest)
#include "dialogos_qt_test.moc"
