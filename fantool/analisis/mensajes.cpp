/*
 * Builds the analyses' fixed texts and the Analyze DAT output path by plain string joins.
 */
#include "fantool/analisis/mensajes.h"

namespace fan {

std::string PreguntaSobrescribir(const std::string& ruta) {
  return "El fichero \r\n" + ruta +
         "\r\nya existe\r\n\xBF"
         "Desea sobrescribirlo?";
}

std::string RutaSalidaDAT(const std::string& carpeta, const std::string& nombre) {
  std::string ruta = carpeta;
  // An empty folder adds no slash, so the path is just the name plus ".fan".
  if (!ruta.empty() && ruta.back() != '/') ruta += '/';
  return ruta + nombre + ".fan";
}

bool AdmitePeriodos(const std::string& tipo) { return tipo == "L03" || tipo == "L02"; }

}  // namespace fan
