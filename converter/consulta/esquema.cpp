#include "converter/consulta/esquema.h"

#include "converter/core/columnas.h"
#include "shared/core/fichero.h"
#include "shared/core/ini.h"

namespace conv {

std::string RutaEsquema(const std::string& fichero) { return uf::CarpetaDe(fichero) + "Schema.ini"; }

std::string NombreColumna(const ListadoLimpio& r, int k) {
  if (static_cast<size_t>(k) < r.NombresColumna.size() && !r.NombresColumna[k].empty())
    return r.NombresColumna[k];
  return TituloColumna(r.LineaCabecera, r.Inicio(k), r.Ancho(k), k);
}

std::vector<std::pair<std::string, std::string>> SeccionEsquema(const ListadoLimpio& r) {
  std::vector<std::pair<std::string, std::string>> claves = {
      {"Format", "FixedLength"},
      {"MaxScanRows", "0"},
      {"DateTimeFormat", "DD/MM/YY"},
      {"CharacterSet", "OEM"},
  };
  for (int k = 1; k <= r.Columnas(); ++k) {
    claves.emplace_back("Col" + std::to_string(k), "\"" + NombreColumna(r, k) + "\" " +
                                                       (r.Numerica(k) ? "Double" : "Char") + " Width " +
                                                       std::to_string(r.Ancho(k)));
  }
  return claves;
}

void EscribeEsquema(const ListadoLimpio& r) {
  const std::string seccion = r.fichero.substr(uf::CarpetaDe(r.fichero).size());
  uf::ArchivoIni ini(RutaEsquema(r.fichero));
  while (ini.ExisteSeccion(seccion)) ini.BorraSeccion(seccion);  // a hand-edited copy too
  for (const auto& [clave, valor] : SeccionEsquema(r)) ini.EscribeTexto(seccion, clave, valor);
  ini.Guarda();
}

}  // namespace conv
