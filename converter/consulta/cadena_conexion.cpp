/*
 * Builds and parses the semicolon-separated connection string of the text driver. CadenaConexion
 * writes the folder as Data Source and quotes it when needed. LeeCadenaConexion splits the string
 * with RecorreElementos, once for the outer items and once more for the value of Extended
 * Properties. It then passes the result to CompruebaCarpeta, which adds the trailing slash and
 * requires an existing folder; every failure is thrown as uf::ErrorSistema.
 */
#include "converter/consulta/cadena_conexion.h"

#include <sys/stat.h>

#include <cstring>

#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/recorte.h"

namespace conv {

namespace {

std::string_view Recorta(std::string_view s) { return uf::Recorta(s, uf::kEspacioYFinDeLinea); }

// "k1=v1;k2=\"v;2\"" split at the semicolons outside double quotes; quotes removed from values.
template <typename F>
void RecorreElementos(std::string_view s, F&& f) {
  size_t i = 0;
  while (i <= s.size()) {
    std::string clave, valor;
    bool en_valor = false, comillas = false;
    // Each pass reads one item up to a ";" outside quotes or the end of the text; the ++i after
    // the loop steps over that ";".
    for (; i < s.size() && (comillas || s[i] != ';'); ++i) {
      const char c = s[i];
      // Inside quotes, two quotes in a row stand for one: the text "a""b" gives a"b.
      if (c == '"' && comillas && i + 1 < s.size() && s[i + 1] == '"') {
        (en_valor ? valor : clave) += '"';  // a quote inside a quoted value is written twice
        ++i;
      } else if (c == '"') {
        comillas = !comillas;
      } else if (c == '=' && !en_valor) {
        // Only the first "=" splits key from value; later ones stay in the value, so x=a=b gives
        // key x and value a=b.
        en_valor = true;
      } else {
        (en_valor ? valor : clave) += c;
      }
    }
    ++i;
    // Key and value are trimmed of blanks and line ends; an item with an empty key, such as the
    // empty tail after a final ";", is skipped.
    if (!Recorta(clave).empty()) f(Recorta(clave), Recorta(valor));
  }
}

std::string Entrecomilla(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

const char kSinCarpeta[] = "La cadena de conexi\xF3n no indica la carpeta de datos (Data Source).";

}  // namespace

// For example, /datos;x/ is written as Data Source="/datos;x/", while /datos/ stays bare; HDR=Yes
// and FMT=Fixed are always written.
std::string CadenaConexion(const std::string& carpeta) {
  // A folder whose name holds ";" or a quote, or starts or ends with a blank, is quoted (quotes
  // inside written twice), or it would end the item, open a quoted stretch or lose its blanks.
  const bool comillas = carpeta.find_first_of(";\"") != std::string::npos ||
                        (!carpeta.empty() &&
                         (std::strchr(" \t\r\n", carpeta.front()) || std::strchr(" \t\r\n", carpeta.back())));
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (comillas ? Entrecomilla(carpeta) : carpeta) +
         ";Extended Properties=\"text;HDR=Yes;FMT=Fixed\";Persist Security Info=False";
}

ParametrosConexion LeeCadenaConexion(std::string_view cadena) {
  ParametrosConexion p;
  bool hay_carpeta = false;
  RecorreElementos(cadena, [&](std::string_view clave, std::string_view valor) {
    // Keys are compared ignoring ASCII case; a repeated Data Source keeps the last value.
    if (uf::IgualSinCasoAscii(clave, "Data Source")) {
      p.carpeta = std::string(valor);
      hay_carpeta = true;
    } else if (uf::IgualSinCasoAscii(clave, "Extended Properties")) {
      // The value has already lost its outer quotes, so it is split again at its own semicolons.
      RecorreElementos(valor, [&](std::string_view c, std::string_view v) {
        if (uf::IgualSinCasoAscii(c, "HDR")) {
          // Any HDR value other than "No" in any case, an empty one included, keeps the first line
          // as a header.
          p.cabecera = !uf::IgualSinCasoAscii(v, "No");
        } else if (uf::IgualSinCasoAscii(c, "FMT") && !uf::IgualSinCasoAscii(v, "Fixed") &&
                   !uf::IgualSinCasoAscii(v, "FixedLength")) {
          throw uf::ErrorSistema("Formato de texto no admitido (FMT=" + std::string(v) +
                                 "): solo se leen ficheros de ancho fijo.");
        }
      });
    }
  });
  // An empty Data Source counts as missing and gets the same message.
  if (!hay_carpeta || p.carpeta.empty()) throw uf::ErrorSistema(kSinCarpeta);
  return CompruebaCarpeta(std::move(p));
}

ParametrosConexion CompruebaCarpeta(ParametrosConexion p) {
  if (p.carpeta.empty()) throw uf::ErrorSistema(kSinCarpeta);
  // /datos becomes /datos/ so that file names can be appended to it directly.
  if (p.carpeta.back() != '/') p.carpeta += '/';
  struct stat st;
  // stat follows symbolic links, so a link to a folder is accepted as the folder.
  if (::stat(p.carpeta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw uf::ErrorSistema("No existe la carpeta de datos " + p.carpeta);
  return p;
}

}  // namespace conv
