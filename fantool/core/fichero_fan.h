#pragma once
// A FAN file read where it lies: passes over its lines in blocks, and lines read again at the
// offsets a pass handed out. The analyses run over it or over a ListaFAN alike through the two
// sources below, each giving Recorre(f) with f(line, position) and Relee(position, ...); a position
// is a byte offset in the file, a line number in the list.

#include <cstdint>
#include <string>
#include <string_view>

#include "fantool/core/lineas.h"
#include "shared/core/lector_lineas_bloques.h"

namespace fan {

class FicheroFAN {
 public:
  // Opens "ruta"; throws uf::ErrorSistema("Cannot open file <ruta>").
  explicit FicheroFAN(std::string ruta);
  ~FicheroFAN();
  FicheroFAN(const FicheroFAN&) = delete;
  FicheroFAN& operator=(const FicheroFAN&) = delete;

  const std::string& Ruta() const { return ruta_; }
  // The file's size in bytes when it was opened.
  uint64_t Tamano() const { return tamano_; }

  // A reader over the whole file, for a pass that may stop early: one looking for a line near the
  // start reads small blocks.
  uf::LectorLineasBloques Lector(size_t bloque = uf::LectorLineasBloques::kBloque) const {
    return uf::LectorLineasBloques(ruta_, bloque);
  }

  // One pass over every line, calling f(line, byte offset). Throws "Cannot open file <ruta>" when
  // reading fails.
  template <class F>
  void Recorre(F&& f) const {
    Lector().Recorre([&](std::string_view l, uint64_t inicio) { f(l, inicio); });
  }
  // The same from the line that starts at byte "desde" (a position a pass handed out).
  template <class F>
  void RecorreDesde(uint64_t desde, F&& f) const {
    uf::LectorLineasBloques(ruta_, uf::LectorLineasBloques::kBloque, desde)
        .Recorre([&](std::string_view l, uint64_t inicio) { f(l, inicio); });
  }

  // The first "maximo" bytes (at most) of the line that starts at byte "inicio", read again into
  // "buffer"; the view is valid while the buffer is unchanged. Throws "Cannot open file <ruta>".
  std::string_view Relee(uint64_t inicio, size_t maximo, std::string& buffer) const;

 private:
  std::string ruta_;
  int fd_ = -1;
  uint64_t tamano_ = 0;
};

// A ListaFAN seen as a source: positions are line numbers and nothing is read again.
class FuenteLista {
 public:
  explicit FuenteLista(const ListaFAN& lista) : lista_(lista) {}
  template <class F>
  void Recorre(F&& f) const {
    RecorreDesde(0, f);
  }
  template <class F>
  void RecorreDesde(uint64_t desde, F&& f) const {
    for (size_t i = desde; i < lista_.size(); ++i) f(lista_[i], uint64_t{i});
  }
  std::string_view Relee(uint64_t i, size_t maximo, std::string&) const {
    return lista_[i].substr(0, maximo);
  }

 private:
  const ListaFAN& lista_;
};

}  // namespace fan
