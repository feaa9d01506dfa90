/*
 * Sets up the application object: Qt's own translations for the system's language are installed at
 * construction, and notify turns an exception that leaves event handling into a shown error.
 */
#include "shared/qt/aplicacion.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

#include "shared/core/error.h"

namespace uf {

QTranslator* TraduccionesQt(const QLocale& idioma, QObject* padre) {
  auto* t = new QTranslator(padre);
  // Looks in Qt's translations folder for a file named from "qtbase", "_" and the locale's names
  // (such as qtbase_es); when none loads, the translator is freed again.
  if (t->load(idioma, QStringLiteral("qtbase"), QStringLiteral("_"),
              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return t;
  delete t;
  return nullptr;
}

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {
  if (QTranslator* t = TraduccionesQt(QLocale::system(), this)) installTranslator(t);
}

bool Aplicacion::notify(QObject* receptor, QEvent* evento) {
  try {
    return QApplication::notify(receptor, evento);
  } catch (const ErrorSistema& e) {
    MuestraError(e.what());
  } catch (const std::bad_alloc&) {
    MuestraError("Out of memory");
  } catch (const std::exception& e) {
    MuestraError(e.what());
  }
  // Reached only after an exception, so the event counts as not handled.
  return false;
}

void Aplicacion::MuestraError(const std::string& texto) {
  if (dialogos_)
    dialogos_->Error(texto);
  else
    std::fprintf(stderr, "%s\n", texto.c_str());
}

}  // namespace uf
