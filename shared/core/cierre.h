#pragma once
// The question both windows ask on closing when their settings file cannot be written (after the
// error box with "Unable to write to ..."). Yes closes without saving the folders; No keeps the
// window open. Windows-1252 bytes.

namespace uf {

inline constexpr const char* kCerrarSinGuardar =
    "No se han podido guardar las carpetas de entrada y salida.\r\n\xBF"
    "Desea cerrar sin guardarlas?";

}  // namespace uf
