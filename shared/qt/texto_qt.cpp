#include "shared/qt/texto_qt.h"

#include <QFile>
#include <QLocale>

namespace uf {

QString DeCp1252(std::string_view bytes) {
  const std::string u = AUtf8(bytes, CodePage::kCp1252);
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

namespace {

char Byte(const QString& s, char alternativa) {
  if (s.size() != 1) return alternativa;
  const int b = ByteDe(CodePage::kCp1252, s.at(0).unicode());
  if (b >= 0) return static_cast<char>(b);
  if (s.at(0).isSpace()) return static_cast<char>(0xA0);
  return alternativa;
}

}  // namespace

Separadores SeparadoresSistema() {
  const QLocale l = QLocale::system();
  Separadores s;
  s.decimal = Byte(l.decimalPoint(), '.');
  s.miles = Byte(l.groupSeparator(), s.decimal == ',' ? '.' : ',');
  if (s.miles == s.decimal) s.miles = s.decimal == ',' ? '.' : ',';
  return s;
}

}  // namespace uf
