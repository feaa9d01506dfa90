#pragma once
// The connection string of the text driver: the folder of the tables and how their files are
// read.
//
//   Item                         Reading
//   Data Source                  the folder (required); a value in double quotes may hold ";",
//                                with '""' for a quote
//   Extended Properties  HDR     "No": every line of a file is a row; anything else: the first
//                                line is skipped
//                        FMT     "Fixed" or "FixedLength" (or missing); anything else is refused
//   anything else                ignored

#include <string>
#include <string_view>

namespace conv {

// The connection string the converter builds for the cleaned file's folder "carpeta" (with its
// trailing "/"). A folder holding ";" or '"', or with blanks at an end, goes in double quotes with
// each quote inside written twice; LeeCadenaConexion gives it back unchanged.
std::string CadenaConexion(const std::string& carpeta);

struct ParametrosConexion {
  std::string carpeta;   // "Data Source", with a trailing "/"
  bool cabecera = true;  // HDR=Yes: the first line of every file is skipped
};

// Reads "Data Source" and the HDR and FMT items of "Extended Properties"; throws uf::ErrorSistema
// when the folder is not given or does not exist, or the format is not fixed-width.
ParametrosConexion LeeCadenaConexion(std::string_view cadena);

// "p" with its folder ending in "/"; throws uf::ErrorSistema when the folder is not given or is
// not an existing folder.
ParametrosConexion CompruebaCarpeta(ParametrosConexion p);

}  // namespace conv
