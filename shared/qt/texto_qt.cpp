/*
 * Converts between Qt strings and single-byte text by way of UTF-8, and between Qt strings and
 * paths with Qt's local file-name encoding.
 */
#include "shared/qt/texto_qt.h"

#include <QFile>

namespace uf {

QString DeCp1252(std::string_view bytes) {
  const std::string u = AUtf8(bytes, CodePage::kCp1252);
  // The length is passed along, so NUL bytes in the text are kept.
  return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

std::string ACp1252(const QString& texto) {
  return DesdeUtf8(texto.toUtf8().toStdString(), CodePage::kCp1252);
}

QString DeCp850(std::string_view bytes) {
  const std::string u = AUtf8(bytes, CodePage::kCp850);
  return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

QString DeRuta(const std::string& ruta) { return QFile::decodeName(QByteArray::fromStdString(ruta)); }

std::string ARuta(const QString& ruta) { return QFile::encodeName(ruta).toStdString(); }

}  // namespace uf
