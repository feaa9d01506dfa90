#pragma once
// Conversions at the edge between the programs' single-byte text and Qt.

#include <QString>
#include <string>
#include <string_view>

#include "shared/core/codigos.h"
#include "shared/core/formato.h"

namespace uf {

QString DeCp1252(std::string_view bytes);
std::string ACp1252(const QString& texto);  // characters Windows-1252 lacks become "?"
QString DeCp850(std::string_view bytes);

// Paths: the system's 8-bit encoding.
QString DeRuta(const std::string& ruta);
std::string ARuta(const QString& ruta);

}  // namespace uf
