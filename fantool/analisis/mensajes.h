#pragma once
// Texts of the three analyses shown outside their reports, and the output path of Analyze DAT.
// Windows-1252 bytes.

#include <string>

namespace fan {

// The report of Analyze DAT and Level workers when the file has no TRA line.
inline constexpr const char* kSinTrabajadores = "No hay ning\xFAn trabajador.\r\nFichero erroneo.";

// Analyze DAT found duplicates but no output name was given.
inline constexpr const char* kFaltaNombreSalida =
    "Debe de indicar un nombre para el fichero de salida\r\nNo se ha corregido el fichero FAN";

// Multiple periods on a liquidation that is neither L03 nor L02.
inline constexpr const char* kTipoNoPeriodos =
    "La liquidaci\xF3n debe de ser del tipo L03 o del tipo L02\r\npara poder analizar per\xED"
    "odos m\xFAltiples.";

// Question before Analyze DAT goes on over an existing output file; "ruta" in Windows-1252.
std::string PreguntaSobrescribir(const std::string& ruta);

// Output path of Analyze DAT: folder + name + ".fan", with a "/" between folder and name when
// the folder text is not empty and does not end in one.
std::string RutaSalidaDAT(const std::string& carpeta, const std::string& nombre);

// Whether Multiple periods applies to a liquidation type ("L03", "L02"; case-sensitive).
bool AdmitePeriodos(const std::string& tipo);

}  // namespace fan
