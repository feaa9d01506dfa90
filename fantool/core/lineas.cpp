/*
 * Builds a ListaFAN by owning one byte buffer and holding each line as a view into it. Copying and
 * moving therefore re-point every view into the new buffer at its offset from the old buffer's
 * start. DesdeBytes and DesdeFichero cut the buffer with the shared line reader through Corta,
 * DesdeLineas joins owned lines and slices them by length, and Texto and Guarda write each line
 * back with CRLF.
 */
#include "fantool/core/lineas.h"

#include <cstring>

#include "shared/core/fichero.h"
#include "shared/core/lector_lineas_bloques.h"

namespace fan {

ListaFAN& ListaFAN::operator=(const ListaFAN& otra) {
  if (this == &otra) return *this;
  datos_ = otra.datos_;
  lineas_.clear();
  lineas_.reserve(otra.lineas_.size());
  // Each view keeps its offset and length: a line at byte 40 of otra.datos_ becomes one at byte 40
  // of datos_.
  for (std::string_view l : otra.lineas_)
    lineas_.emplace_back(datos_.data() + (l.data() - otra.datos_.data()), l.size());
  return *this;
}

ListaFAN& ListaFAN::operator=(ListaFAN&& otra) noexcept {
  if (this == &otra) return *this;
  const char* antes = otra.datos_.data();
  datos_ = std::move(otra.datos_);
  lineas_ = std::move(otra.lineas_);
  // A heap buffer usually moves along and the views stay valid; bytes in the small buffer land at
  // a new address, so each view is shifted by its offset.
  if (datos_.data() != antes)
    for (std::string_view& l : lineas_) l = std::string_view(datos_.data() + (l.data() - antes), l.size());
  // Leaves otra empty, with no views into bytes it no longer holds.
  otra.datos_.clear();
  otra.lineas_.clear();
  return *this;
}

void ListaFAN::Corta(const char* p, const char* fin) {
  lineas_.reserve(static_cast<size_t>(fin - p) / 32 + 1);  // FAN lines are longer; it grows if not
  auto lector = uf::LectorLineasBloques::DeTexto(std::string_view(p, fin - p));
  lector.Recorre([&](std::string_view linea) { lineas_.push_back(linea); });
}

ListaFAN ListaFAN::DesdeBytes(std::string datos) {
  ListaFAN lista;
  lista.datos_ = std::move(datos);
  // Cuts only after the bytes sit in lista.datos_, so the views point into the list's own buffer
  // rather than into the argument.
  lista.Corta(lista.datos_.data(), lista.datos_.data() + lista.datos_.size());
  return lista;
}

ListaFAN ListaFAN::DesdeFichero(const std::string& ruta) { return DesdeBytes(uf::LeeFichero(ruta)); }

ListaFAN ListaFAN::DesdeLineas(const std::vector<std::string>& lineas) {
  ListaFAN lista;
  size_t total = 0;
  for (const auto& l : lineas) total += l.size();
  lista.datos_.reserve(total);
  for (const auto& l : lineas) lista.datos_ += l;
  lista.lineas_.reserve(lineas.size());
  const char* p = lista.datos_.data();
  // The lines were joined without separators, so each view starts where the previous one ended:
  // "ab" and "c" give views at offsets 0 and 2.
  for (const auto& l : lineas) {
    lista.lineas_.emplace_back(p, l.size());
    p += l.size();
  }
  return lista;
}

std::string ListaFAN::Texto() const {
  std::string out;
  // Two more bytes a line for the CRLF.
  out.reserve(datos_.size() + 2 * lineas_.size());
  for (std::string_view l : lineas_) {
    out += l;
    out += "\r\n";
  }
  return out;
}

void ListaFAN::Guarda(const std::string& ruta) const { uf::EscribeFichero(ruta, Texto()); }

}  // namespace fan
