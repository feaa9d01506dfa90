#include "fantool/atrasos/divide.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "fantool/atrasos/sumas.h"
#include "fantool/atrasos/totales.h"
#include "fantool/core/campos.h"
#include "shared/core/recorte.h"

namespace fan {
namespace {

// The lines held for one half-year of the current worker. An output that writes bytes keeps them
// itself, behind what it has written; for any other they are copied here (the reader of a file
// may have moved on by the time they are written), each followed by CR LF, so that the whole
// group goes out in one piece.
class Grupo {
 public:
  // "salida" keeps the held lines when it writes bytes and is not shared with the other group.
  void Enlaza(SalidaFAN& salida, bool compartida) {
    bytes_ = compartida ? nullptr : dynamic_cast<SalidaBytes*>(&salida);
  }
  size_t size() const { return n_; }
  void clear() {
    n_ = 0;
    if (bytes_) return bytes_->Descarta();
    tam_ = 0;
    fines_.clear();
  }
  // Runs for most lines: a plain copy into room kept from worker to worker.
  [[gnu::always_inline]] void push_back(std::string_view linea) {
    ++n_;
    if (bytes_) return bytes_->Retiene(linea);
    const size_t n = linea.size();
    if (capacidad_ - tam_ < n + 2) Crece(tam_ + n + 2);
    CopiaConSalto(bytes_propios_.get() + tam_, linea);
    tam_ += n;
    fines_.push_back(tam_);
    tam_ += 2;
  }
  void Empieza(std::string_view linea) {
    clear();
    push_back(linea);
  }
  void Escribe(SalidaFAN& salida) const {
    if (bytes_) return bytes_->Confirma();
    salida.Lineas(std::string_view(bytes_propios_.get(), tam_), fines_);
  }

 private:
  void Crece(size_t necesario) {
    const size_t nueva = std::max(necesario, std::max<size_t>(2 * capacidad_, 4096));
    std::unique_ptr<char[]> otros(new char[nueva]);
    if (tam_) std::memcpy(otros.get(), bytes_propios_.get(), tam_);
    bytes_propios_ = std::move(otros);
    capacidad_ = nueva;
  }

  SalidaBytes* bytes_ = nullptr;
  size_t n_ = 0;
  std::unique_ptr<char[]> bytes_propios_;
  size_t tam_ = 0, capacidad_ = 0;
  std::vector<size_t> fines_;
};

// The first three bytes of a line as one number, for the switch on the segment; 0 for a line too
// short to have a segment (no segment code is 0).
// At run time a line of four bytes or more (nearly all) is read as one word, its fourth byte
// dropped.
constexpr uint32_t Clave(std::string_view s) {
  if (!std::is_constant_evaluated() && s.size() >= 4) {
    static_assert(std::endian::native == std::endian::little, "the word holds the first byte lowest");
    uint32_t w;
    std::memcpy(&w, s.data(), 4);
    return w & 0xFFFFFF;
  }
  return s.size() < 3 ? 0 : Palabra(s.substr(0, 3));
}

}  // namespace

void SalidaFAN::Lineas(std::string_view texto, std::span<const size_t> fines) {
  size_t inicio = 0;
  for (const size_t fin : fines) {
    Linea(texto.substr(inicio, fin - inicio));
    inicio = fin + 2;
  }
}

SalidaBytes::SalidaBytes(size_t bloque) : bloque_(std::max<size_t>(bloque, 1)) {}

void SalidaBytes::Linea(std::string_view linea) {
  char* hueco = Hueco(linea.size());
  CopiaConSalto(hueco, linea);
  Anade(linea.size());
}

void SalidaBytes::Lineas(std::string_view texto, std::span<const size_t>) {
  Aparta();
  Sitio(texto.size());
  if (!texto.empty()) std::memcpy(datos_.get() + tam_, texto.data(), texto.size());
  hechos_ = tam_ += texto.size();
  if (hechos_ >= bloque_) Entrega();
}

void SalidaBytes::Confirma() {
  if (aparte_) {
    Sitio(apartadas_.size());
    if (!apartadas_.empty()) std::memcpy(datos_.get() + tam_, apartadas_.data(), apartadas_.size());
    tam_ += apartadas_.size();
    apartadas_.clear();
    aparte_ = false;
  }
  hechos_ = tam_;
  if (hechos_ >= bloque_) Entrega();
}

void SalidaBytes::Descarta() {
  tam_ = hechos_;
  apartadas_.clear();
  aparte_ = false;
}

void SalidaBytes::Vacia() { Entrega(hechos_); }

// Hands over the first "n" written bytes and moves what follows them to the front.
void SalidaBytes::Entrega(size_t n) {
  if (n == 0) return;
  Escribe(std::string_view(datos_.get(), n));
  if (tam_ > n) std::memmove(datos_.get(), datos_.get() + n, tam_ - n);
  tam_ -= n;
  hechos_ -= n;
}

// Whole blocks only, so that a file gets writes of one size at offsets that are multiples of it,
// which the page cache takes in large pieces (unaligned writes of the same bytes cost the kernel
// about a quarter more). What is left over is less than a block, and mostly a line or a worker.
void SalidaBytes::Entrega() { Entrega(hechos_ - hechos_ % bloque_); }

void SalidaBytes::RetieneDespacio(std::string_view linea) {
  if (aparte_) {
    apartadas_ += linea;
    apartadas_ += "\r\n";
    return;
  }
  Sitio(linea.size() + 2);
  Retiene(linea);
}

// Held lines go aside before a written line, which must come out ahead of them.
void SalidaBytes::Aparta() {
  if (tam_ == hechos_) return;
  apartadas_.append(datos_.get() + hechos_, tam_ - hechos_);
  tam_ = hechos_;
  aparte_ = true;
}

// Room for "n" more bytes: the whole blocks written are handed over first, then the buffer grows.
void SalidaBytes::Sitio(size_t n) {
  if (capacidad_ - tam_ >= n) return;
  Entrega();
  if (capacidad_ - tam_ >= n) return;
  const size_t nueva = capacidad_ == 0 ? std::max<size_t>(n, 16 << 10)
                                       : std::max({tam_ + n, 2 * capacidad_, bloque_ + bloque_ / 2 + 64});
  uf::BytesSinIniciar otros = uf::ReservaBytes(nueva);
  if (tam_) std::memcpy(otros.get(), datos_.get(), tam_);
  datos_ = std::move(otros);
  capacidad_ = nueva;
}

class Division::Impl {
 public:
  Impl(SalidaFAN& salida1, SalidaFAN& salida2, const DepuracionCuota* depuracion)
      : salidas_{&salida1, &salida2}, totales_(sumas_) {
    sumas_.PonDepuracion(depuracion);
    for (int h = 0; h < 2; ++h) {
      grupos_[h].Enlaza(*salidas_[h], &salida1 == &salida2);
      enBytes_[h] = dynamic_cast<SalidaBytes*>(salidas_[h]);
    }
  }

  // Inline in Division::Linea, so that a line costs one call. Most lines are a worker's amounts
  // and data: those two are told before the rest, and every kind of line has a function of its
  // own, so that telling them needs no registers saved and each line's call is a jump.
  [[gnu::always_inline]] void Linea(std::string_view linea) {
    const uint32_t clave = Clave(linea);
    if (clave == Clave("EDL")) return Edl(linea);
    if (clave == Clave("DAT")) return Dat(linea);
    Otra(clave, linea);
  }

  Division::Semestres Vistos() const {
    return {trabajadoresLeidos_ > 0, (semestres_ & 1) != 0, (semestres_ & 2) != 0};
  }

 private:
  [[gnu::noinline]] void Otra(uint32_t clave, std::string_view linea) {
    switch (clave) {
      case Clave("TRA"):
        Tra(linea);
        break;
      case Clave("AYN"):
        semestre_ = 0;
        for (auto& g : grupos_) g.push_back(linea);
        break;
      case Clave("EMP"):
        Emp(linea);
        break;
      case Clave("RZS"):
        semestre_ = 0;
        codigoEmpresa_.assign(uf::Recorta(campo::kCodigoCnae.De(linea), uf::kEspacio));
        Ambas(linea);
        break;
      case Clave("ETI"):
        semestre_ = 0;
        Ambas(linea);
        break;
      case Clave("TCT"):
        Tct(linea);
        break;
      case Clave("EDT"):
        Edt(linea);
        break;
      case Clave("DBA"):
      case Clave("TYF"):
      case Clave("ETF"):
        Ambas(linea);
        break;
      default:
        break;
    }
  }

  void Ambas(std::string_view linea) {
    for (SalidaFAN* s : salidas_) s->Linea(linea);
  }

  // Writes "linea" to output h with "cambia" applied to its bytes: in place when the output writes
  // bytes and the line is at least "largo" long (all the changes then fall within it), or else on
  // a copy, which the change may lengthen.
  template <class Cambia>
  void Rescrita(int h, std::string_view linea, size_t largo, Cambia&& cambia) {
    if (enBytes_[h] && linea.size() >= largo) {
      char* hueco = enBytes_[h]->Hueco(linea.size());
      CopiaConSalto(hueco, linea);
      cambia(hueco);
      enBytes_[h]->Anade(linea.size());
    } else {
      copias_[h].assign(linea);
      cambia(copias_[h]);
      salidas_[h]->Linea(copias_[h]);
    }
  }

  void Emp(std::string_view linea) {
    semestre_ = 0;
    sumas_.NuevaEmpresa();
    totales_.NuevaEmpresa();
    trabajadores_[0] = trabajadores_[1] = 0;
    const std::string_view desde = campo::kMesDesde.De(linea);
    const std::string_view hasta = campo::kMesHasta.De(linea);
    static_assert(campo::kMesHasta.desde == campo::kMesDesde.hasta + 1,
                  "the period is rewritten as one piece");
    constexpr size_t kPeriodo = campo::kMesDesde.desde, kLargo = campo::kMesHasta.hasta - kPeriodo + 1;
    // The first half-year ends in June and the second starts in July: on a line that holds the whole
    // period, only those two places change.
    Rescrita(0, linea, campo::kMesHasta.hasta, [&]<class Copia>(Copia& copia) {
      if constexpr (std::is_same_v<Copia, char*>)
        std::memcpy(copia + campo::kMesHasta.desde - 1, "06", 2);
      else
        Reemplaza(copia, kPeriodo, kLargo, std::string(desde) + "06");
    });
    Rescrita(1, linea, campo::kMesHasta.hasta, [&]<class Copia>(Copia& copia) {
      if constexpr (std::is_same_v<Copia, char*>)
        std::memcpy(copia + campo::kMesDesde.desde - 1, "07", 2);
      else
        Reemplaza(copia, kPeriodo, kLargo, "07" + std::string(hasta));
    });
  }

  void Edt(std::string_view linea) {
    TotalesEmpresa::Importes importes;
    if (!totales_.Calcula(linea, importes)) return;
    for (int h = 0; h < 2; ++h)
      Rescrita(h, linea, TotalesEmpresa::kLargoCompleto,
               [&](auto& copia) { TotalesEmpresa::Escribe(importes, h, copia); });
  }

  void Tra(std::string_view linea) {
    CierraTrabajador(true);
    semestre_ = 0;
    ++trabajadoresLeidos_;
    for (auto& g : grupos_) g.Empieza(linea);
  }

  [[gnu::noinline]] void Dat(std::string_view linea) {
    if (trabajadoresLeidos_ == 0) return;
    sumas_.Dat(linea, codigoEmpresa_);
    const int32_t mes = LeeEnteroDe<campo::kMesDatos>(linea);
    if (mes >= 1 && mes <= 6) {
      semestre_ = 1;
      semestres_ |= 1;
      grupos_[0].push_back(linea);
    } else if (mes >= 7 && mes <= 12) {
      semestre_ = 2;
      semestres_ |= 2;
      grupos_[1].push_back(linea);
    }
  }

  [[gnu::noinline]] void Edl(std::string_view linea) {
    if (trabajadoresLeidos_ == 0) return;
    sumas_.Edl(linea, semestre_);
    if (semestre_ == 1 || semestre_ == 2) grupos_[semestre_ - 1].push_back(linea);
  }

  void Tct(std::string_view linea) {
    CierraTrabajador(false);
    constexpr auto& kCampo = campo::kNumeroTrabajadores;
    for (int h = 0; h < 2; ++h) {
      // A count of more digits than the field lengthens the line: only a copy takes it.
      const bool cabe = trabajadores_[h] < 1'000'000;
      static_assert(kCampo.Longitud() == 6, "counts below a million fill the field exactly");
      Rescrita(h, linea, cabe ? kCampo.hasta : SIZE_MAX, [&]<class Copia>(Copia& copia) {
        if constexpr (std::is_same_v<Copia, char*>)
          CifrasEn(copia + kCampo.desde - 1, static_cast<uint64_t>(trabajadores_[h]), kCampo.Longitud());
        else
          Reemplaza(copia, kCampo.desde, kCampo.Longitud(), Ceros(trabajadores_[h], kCampo.Longitud()));
      });
    }
  }

  // A group holding more than its TRA and AYN lines is a worker of that half-year. At a TRA line
  // both groups start again; at a TCT line only the groups written out.
  void CierraTrabajador(bool enTra) {
    for (int h = 0; h < 2; ++h) {
      Grupo& grupo = grupos_[h];
      if (grupo.size() > 2) {
        grupo.Escribe(*salidas_[h]);
        ++trabajadores_[h];
        grupo.clear();
      } else if (enTra) {
        grupo.clear();
      }
    }
  }

  SalidaFAN* salidas_[2];
  SumasElementos sumas_;
  TotalesEmpresa totales_;
  Grupo grupos_[2];
  int64_t trabajadores_[2] = {0, 0};
  int64_t trabajadoresLeidos_ = 0;
  int semestre_ = 0;
  int semestres_ = 0;  // bit 1: a DAT line of January to June seen; bit 2: of July to December
  std::string codigoEmpresa_;
  std::string copias_[2];
  // The outputs that write bytes, for lines rewritten in place.
  SalidaBytes* enBytes_[2] = {nullptr, nullptr};
};

Division::Division(SalidaFAN& salida1, SalidaFAN& salida2, const DepuracionCuota* depuracion)
    : impl_(std::make_unique<Impl>(salida1, salida2, depuracion)) {}
Division::~Division() = default;
void Division::Linea(std::string_view linea) { impl_->Linea(linea); }
Division::Semestres Division::Vistos() const { return impl_->Vistos(); }

void DivideAtrasos(const ListaFAN& lista, SalidaFAN& salida1, SalidaFAN& salida2,
                   const DepuracionCuota* depuracion) {
  Division division(salida1, salida2, depuracion);
  for (std::string_view linea : lista) division.Linea(linea);
}

}  // namespace fan
