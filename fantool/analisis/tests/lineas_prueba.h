#pragma once
// Builders of FAN lines for tests: each puts the fields the analyses read at their positions and
// fills the rest with blanks. And the search for records to sum as a list.

#include <string>
#include <vector>

#include "fantool/analisis/analiza_dat.h"
#include "fantool/core/lineas.h"

namespace prueba {

// "texto" placed at 1-based position "desde" of "linea", padding with blanks.
inline std::string& Pon(std::string& linea, size_t desde, const std::string& texto) {
  if (linea.size() < desde - 1 + texto.size()) linea.resize(desde - 1 + texto.size(), ' ');
  linea.replace(desde - 1, texto.size(), texto);
  return linea;
}

inline std::string Emp(const std::string& clave, const std::string& tipo = "L03",
                       const std::string& anio = "2008") {
  std::string l = "EMP";
  Pon(l, 4, clave);
  Pon(l, 54, anio + "0112" + tipo);
  return l;
}

inline std::string Tra(const std::string& clave, const std::string& identificador) {
  std::string l = "TRA";
  Pon(l, 4, clave);
  Pon(l, 20, identificador);
  return Pon(l, 40, "X");
}

// A DAT line for month "mes" (two characters) with "resto" from position 22 on.
inline std::string Dat(const std::string& mes, const std::string& resto = "CONTENIDO",
                       const std::string& p18a21 = "    ") {
  std::string l = "DAT001";
  Pon(l, 7, mes);
  Pon(l, 9, "ABCDEFGHI");
  Pon(l, 18, p18a21);
  return Pon(l, 22, resto);
}

inline std::string Tct(const std::string& numero) {
  std::string l = "TCT00000";
  return Pon(l, 9, numero);
}

// The texts of the search for records to sum, in order.
inline std::vector<std::string> RegistrosASumar(const fan::ListaFAN& lista) {
  std::vector<std::string> textos;
  fan::BuscaRegistrosASumar(lista, [&](const std::string& t) { textos.push_back(t); });
  return textos;
}

inline fan::ListaFAN Lista(const std::vector<std::string>& lineas) {
  return fan::ListaFAN::DesdeLineas(lineas);
}

}  // namespace prueba
