#include "fantool/analisis/trabajadores.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "fantool/analisis/limites_analisis.h"
#include "fantool/analisis/mensajes.h"
#include "fantool/analisis/particiones.h"
#include "fantool/analisis/tabla_claves.h"
#include "fantool/core/campos.h"
#include "shared/core/codigos.h"
#include "shared/core/memoria_grande.h"

namespace fan {

namespace {

// The longest prefix of a TRA line the worker's identifier reaches.
constexpr size_t kLeidoTRA = 33;

std::string_view Identificador(std::string_view tra, TablaClaves::Buffer& b) {
  const std::string_view id = campo::kIdentificadorTrabajador.De(tra);
  return {b.c, static_cast<size_t>(CopiaPlegada(b.c, id) - b.c)};
}

// A worker's TRA line sent to a temporary file: where it starts and the hash of its identifier.
struct RegistroTRA {
  uint64_t posicion;
  uint32_t hash, relleno;
};

// The distinct identifiers of the TRA lines. Each one held is only the position of its first TRA
// line, read again when two hashes meet. Over a file, once limites.clavesEnMemoria are held,
// they and those still to come go to temporary files split by hash, each then counted alone, so
// memory stays bounded whatever the size of the file.
template <class Fuente>
class Identificadores {
 public:
  static constexpr bool kDesbordable = std::is_same_v<Fuente, FicheroFAN>;

  Identificadores(const Fuente& fuente, const LimitesAnalisis& limites)
      : fuente_(fuente), limites_(limites), tabla_(Previstas(fuente, limites)) {
    posiciones_.reserve(Previstas(fuente, limites));
  }

  // The TRA line "linea" at "posicion".
  void Anade(std::string_view linea, uint64_t posicion) {
    ++lineas_;
    TablaClaves::Buffer b;
    const std::string_view id = Identificador(linea, b);
    const uint32_t h = TablaClaves::Hash(id) & limites_.mascaraHash;
    if (particiones_) {
      particiones_->Escribe({posicion, h, 0});
      return;
    }
    TablaClaves::Buffer bo;
    const auto r = tabla_.Inserta(h, static_cast<uint32_t>(posiciones_.size()), [&](uint32_t otra) {
      return Identificador(fuente_.Relee(posiciones_[otra], kLeidoTRA, relectura_), bo) == id;
    });
    if (!r.nueva) {
      ++duplicados_;
      return;
    }
    posiciones_.push_back(posicion);
    if constexpr (kDesbordable)
      if (posiciones_.size() >= limites_.clavesEnMemoria) Desborda(posicion);
  }

  // TRA lines, and those whose identifier came before, once every line has been added.
  uint64_t Lineas() const { return lineas_; }
  uint64_t Duplicados() {
    Termina();
    return duplicados_;
  }

 private:
  // Room made at once for the identifiers a file of this size should bring (one in some 1,024
  // bytes), up to what is held in memory.
  static size_t Previstas(const Fuente& fuente, const LimitesAnalisis& limites) {
    if constexpr (kDesbordable)
      return static_cast<size_t>(std::min<uint64_t>(fuente.Tamano() / 1024, limites.clavesEnMemoria));
    return 0;
  }

  void Desborda(uint64_t posicion) {
    particiones_ = std::make_unique<Particiones<RegistroTRA>>(NumeroDeParticiones(
        fuente_.Tamano(), posicion, lineas_, limites_.clavesEnMemoria / 2, limites_.maxParticiones));
    tabla_.ParaCada([&](uint32_t id, uint32_t h) { particiones_->Escribe({posiciones_[id], h, 0}); });
    TablaClaves().swap(tabla_);
    decltype(posiciones_)().swap(posiciones_);
  }

  // Counts the repeated identifiers among those sent to temporary files.
  void Termina() {
    if (!particiones_) return;
    particiones_->ParaCadaRepetido(
        [&](const RegistroTRA& r, TablaClaves::Buffer& b) {
          return Identificador(fuente_.Relee(r.posicion, kLeidoTRA, relectura_), b);
        },
        [&](const RegistroTRA&) { ++duplicados_; });
    particiones_.reset();
  }

  const Fuente& fuente_;
  const LimitesAnalisis& limites_;
  TablaClaves tabla_;
  std::vector<uint64_t, uf::AsignadorGrande<uint64_t>>
      posiciones_;  // per identifier held: its first TRA line
  std::unique_ptr<Particiones<RegistroTRA>> particiones_;
  std::string relectura_;
  uint64_t lineas_ = 0, duplicados_ = 0;
};

template <class Fuente>
std::string Trabajadores(const Fuente& fuente, const LimitesAnalisis& limites) {
  Identificadores<Fuente> identificadores(fuente, limites);
  int64_t total = 0;
  fuente.Recorre([&](std::string_view linea, uint64_t posicion) {
    const std::string_view s = Segmento(linea);
    if (s == "TRA")
      identificadores.Anade(linea, posicion);
    else if (s == "TCT")
      total = LeeEntero(campo::kNumeroTrabajadores.De(linea));
  });
  const uint64_t duplicados = identificadores.Duplicados();
  const uint64_t trabajadores = identificadores.Lineas() - duplicados;
  if (trabajadores == 0) return kSinTrabajadores;
  std::string r = "\r\nEl fichero contiene " + std::to_string(trabajadores) + " trabajadores";
  const bool totalBien = static_cast<int64_t>(trabajadores) == total;
  if (!totalBien) r += "\r\nERROR !!!\r\nEl total indica " + std::to_string(total) + " trabajadores";
  if (duplicados > 0)
    r += "\r\nERROR !!!\r\nEl fichero contiene " + std::to_string(duplicados) + " segmentos TRA duplicados";
  if (totalBien && duplicados == 0) r += "\r\nEl fichero es correcto.\r\nNo hay trabajadores duplicados";
  return r;
}

}  // namespace

std::string CompruebaTrabajadores(const ListaFAN& lista) {
  return Trabajadores(FuenteLista(lista), LimitesAnalisis{});
}

std::string CompruebaTrabajadores(const FicheroFAN& fichero) {
  return Trabajadores(fichero, LimitesAnalisis{});
}

std::string CompruebaTrabajadores(const FicheroFAN& fichero, const LimitesAnalisis& limites) {
  return Trabajadores(fichero, limites);
}

}  // namespace fan
