#include "fantool/analisis/analiza_dat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "fantool/analisis/limites_analisis.h"
#include "fantool/analisis/mensajes.h"
#include "fantool/analisis/particiones.h"
#include "fantool/analisis/tabla_claves.h"
#include "fantool/core/campos.h"

namespace fan {

namespace {

constexpr uint64_t kNinguna = UINT64_MAX;

std::string_view ClaveEmpresa(std::string_view emp) { return campo::kClaveEmpresa.De(emp); }
std::string_view ClaveTrabajador(std::string_view tra) { return campo::kClaveTrabajador.De(tra); }
std::string_view Parte1(std::string_view dat) { return campo::kDatComparado1.De(dat); }
std::string_view Parte2(std::string_view dat) { return campo::kDatComparado2.De(dat); }

// The longest prefix of a line any piece of a key reaches.
constexpr size_t kLeidoEMP = 18, kLeidoTRA = 15, kLeidoDAT = 69;

// Where a DAT key comes from: the positions of the DAT line and of the EMP and TRA lines in
// force (kNinguna before the first one).
struct OrigenClave {
  uint64_t dat, emp, tra;
};

// A key piece kept past its line (the reader may have moved on): folded to lower case.
struct Pieza {
  TablaClaves::Buffer b;
  size_t n = 0;
  void Pon(std::string_view pieza) { n = static_cast<size_t>(CopiaPlegada(b.c, pieza) - b.c); }
  std::string_view Vista() const { return {b.c, n}; }
};

// Which DAT lines (by their number among the DAT lines, from 0) were refused as duplicates: one
// bit each, what a second pass needs to search for the records to sum.
class Marcas {
 public:
  void Marca(uint64_t i) {
    if (i / 64 >= bits_.size()) bits_.resize(i / 64 + 1 + bits_.size() / 2);
    bits_[i / 64] |= uint64_t{1} << (i % 64);
  }
  bool Duplicada(uint64_t i) const { return i / 64 < bits_.size() && (bits_[i / 64] >> (i % 64) & 1); }
  void Borra() { bits_.clear(); }

 private:
  std::vector<uint64_t> bits_;
};

// A line position in force from the key "desde" on, up to the next change.
struct Cambio {
  uint32_t desde;
  uint64_t posicion;

  // The position in force at key "id" (the list is never empty once a key is held).
  template <class Lista>
  static uint64_t En(const Lista& cambios, uint32_t id) {
    return std::prev(std::upper_bound(cambios.begin(), cambios.end(), id,
                                      [](uint32_t i, const Cambio& c) { return i < c.desde; }))
        ->posicion;
  }
};

// A DAT key sent to a temporary file: where it comes from, its number among the DAT lines and
// its hash.
struct Registro {
  uint64_t dat, emp, tra, ordinal;
  uint32_t hash, relleno;
};
constexpr uint64_t kYaAceptada = UINT64_MAX;  // ordinal of a key held in memory before the files

// The key set of DAT lines. Keys are built as their lines go by and added in runs (Lote): the
// slots of a whole run are asked for before the first lookup, which on a large file is most of
// the time spent here. A stored key is only a position; it is read again from the source when
// two hashes meet.
//
// Over a file, once the set holds limites.clavesEnMemoria keys, it and the keys still to come go
// to temporary files split by hash (equal keys always share a file, in file order), and each file
// is then settled alone, so memory stays bounded whatever the size of the file.
template <class Fuente>
class ConjuntoDAT {
 public:
  static constexpr size_t kLote = 32;
  static constexpr bool kDesbordable = std::is_same_v<Fuente, FicheroFAN>;
  enum class Alta { kNueva, kDuplicada, kAplazada };

  // "sinEmpresa"/"sinTrabajador": the key pieces before the first EMP/TRA line.
  ConjuntoDAT(const Fuente& fuente, std::string_view sinEmpresa, std::string_view sinTrabajador,
              const LimitesAnalisis& limites)
      : fuente_(fuente),
        sinEmpresa_(sinEmpresa),
        sinTrabajador_(sinTrabajador),
        limites_(limites),
        tabla_(Previstas(fuente, limites)) {
    dats_.reserve(Previstas(fuente, limites));
    // Some keys per worker: room for a worker in four keys, made once and touched as filled.
    tras_.reserve(Previstas(fuente, limites) / 4);
  }

  // Works out the k-th key of a run from the pieces in force and the DAT line, and asks for its slot.
  void Prepara(size_t k, const Pieza& empresa, const Pieza& trabajador, std::string_view dat) {
    char* p = Copia(buffers_[k].c, empresa);
    p = Copia(p, trabajador);
    constexpr size_t kLargo1 = campo::kDatComparado1.Longitud(), kLargo2 = campo::kDatComparado2.Longitud();
    const std::string_view a = Parte1(dat), z = Parte2(dat);
    if (a.size() == kLargo1 && z.size() == kLargo2) {
      p = CopiaPlegada<kLargo1>(p, a.data());
      p = CopiaPlegada<kLargo2>(p, z.data());
    } else {
      p = CopiaPlegada(p, a);
      p = CopiaPlegada(p, z);
    }
    claves_[k] = {buffers_[k].c, static_cast<size_t>(p - buffers_[k].c)};
    hashes_[k] = TablaClaves::Hash(claves_[k]) & limites_.mascaraHash;
    if (!particiones_) tabla_.Anticipa(hashes_[k]);
  }

  // A piece in force, short and in a buffer far larger: sixteen bytes copied at once, whatever its
  // length, rather than a call to copy just its own.
  static char* Copia(char* p, const Pieza& pieza) {
    static_assert(sizeof pieza.b.c >= 32);
    if (pieza.n <= 16)
      std::memcpy(p, pieza.b.c, 16);
    else
      std::memcpy(p, pieza.b.c, pieza.n);
    return p + pieza.n;
  }

  // Adds the k-th key of the prepared run, the DAT line number "ordinal"; kAplazada once the keys
  // go to temporary files (Termina settles them).
  Alta Anade(const OrigenClave& o, size_t k, uint64_t ordinal) {
    if (particiones_) {
      particiones_->Escribe({o.dat, o.emp, o.tra, ordinal, hashes_[k], 0});
      return Alta::kAplazada;
    }
    const uint32_t id = static_cast<uint32_t>(dats_.size());
    TablaClaves::Buffer b;
    const auto r = tabla_.Inserta(hashes_[k], id,
                                  [&](uint32_t otro) { return Construye(Origen(otro), b) == claves_[k]; });
    if (!r.nueva) return Alta::kDuplicada;
    dats_.push_back(o.dat);
    if (emps_.empty() || emps_.back().posicion != o.emp) emps_.push_back({id, o.emp});
    if (tras_.empty() || tras_.back().posicion != o.tra) tras_.push_back({id, o.tra});
    if constexpr (kDesbordable)
      if (dats_.size() >= limites_.clavesEnMemoria) Desborda(o.dat, ordinal);
    return Alta::kNueva;
  }

  bool Desbordado() const { return particiones_ != nullptr; }

  // Settles the keys sent to temporary files: marks the duplicates among them and counts them.
  void Termina(Marcas& marcas, uint64_t& duplicados) {
    if (!particiones_) return;
    particiones_->ParaCadaRepetido(
        [&](const Registro& r, TablaClaves::Buffer& b) { return Construye(Origen(r), b); },
        [&](const Registro& r) {
          ++duplicados;
          marcas.Marca(r.ordinal);  // never kYaAceptada: the keys held in memory were distinct
        });
    particiones_.reset();
  }

 private:
  static OrigenClave Origen(const Registro& r) { return {r.dat, r.emp, r.tra}; }
  OrigenClave Origen(uint32_t id) const { return {dats_[id], Cambio::En(emps_, id), Cambio::En(tras_, id)}; }

  // Room made at once for the keys a file of this size should bring (a DAT line in four lines of
  // some 64 bytes), up to what is held in memory, so that the set seldom grows while it fills
  // (a table of at most 8 MB; the list of origins only touches what it holds).
  static size_t Previstas(const Fuente& fuente, const LimitesAnalisis& limites) {
    if constexpr (kDesbordable)
      return static_cast<size_t>(std::min<uint64_t>(fuente.Tamano() / 256, limites.clavesEnMemoria));
    return 0;
  }

  // The set is full at the DAT line number "ordinal" at byte "posicion": the number of files is
  // worked out from the DAT lines the rest of the file should hold at the rate seen so far.
  void Desborda(uint64_t posicion, uint64_t ordinal) {
    particiones_ = std::make_unique<Particiones<Registro>>(NumeroDeParticiones(
        fuente_.Tamano(), posicion, ordinal + 1, limites_.clavesEnMemoria / 2, limites_.maxParticiones));
    // The keys held go first, in the order they came, so that each file stays in file order.
    std::vector<uint32_t> hashes(dats_.size());
    tabla_.ParaCada([&](uint32_t id, uint32_t h) { hashes[id] = h; });
    for (uint32_t id = 0; id < dats_.size(); ++id) {
      const OrigenClave o = Origen(id);
      particiones_->Escribe({o.dat, o.emp, o.tra, kYaAceptada, hashes[id], 0});
    }
    TablaClaves().swap(tabla_);
    decltype(dats_)().swap(dats_);
    decltype(emps_)().swap(emps_);
    decltype(tras_)().swap(tras_);
  }

  // Company key + worker key + positions 1-17 + positions 22-69, folded to lower case.
  std::string_view Construye(const OrigenClave& o, TablaClaves::Buffer& b) {
    char* p = b.c;
    p = CopiaPlegada(
        p, o.emp == kNinguna ? sinEmpresa_ : ClaveEmpresa(fuente_.Relee(o.emp, kLeidoEMP, relectura_)));
    p = CopiaPlegada(
        p, o.tra == kNinguna ? sinTrabajador_ : ClaveTrabajador(fuente_.Relee(o.tra, kLeidoTRA, relectura_)));
    const std::string_view dat = fuente_.Relee(o.dat, kLeidoDAT, relectura_);
    p = CopiaPlegada(p, Parte1(dat));
    p = CopiaPlegada(p, Parte2(dat));
    return {b.c, static_cast<size_t>(p - b.c)};
  }

  const Fuente& fuente_;
  std::string_view sinEmpresa_, sinTrabajador_;
  const LimitesAnalisis& limites_;
  TablaClaves tabla_;
  // Where each key held comes from: its DAT line, and the EMP and TRA lines in force, kept only
  // where they change (keys under one worker share them).
  std::vector<uint64_t, uf::AsignadorGrande<uint64_t>> dats_;
  std::vector<Cambio> emps_;
  std::vector<Cambio, uf::AsignadorGrande<Cambio>> tras_;
  std::unique_ptr<Particiones<Registro>> particiones_;
  std::string relectura_;
  TablaClaves::Buffer buffers_[kLote];
  std::string_view claves_[kLote];
  uint32_t hashes_[kLote];
};

// Positions 1-17 followed by 22-69, exactly as written.
std::string_view Contenido(std::string_view dat, TablaClaves::Buffer& b) {
  const std::string_view a = Parte1(dat), z = Parte2(dat);
  // An empty piece may have no data pointer at all: copy only what there is.
  if (!a.empty()) std::memcpy(b.c, a.data(), a.size());
  if (!z.empty()) std::memcpy(b.c + a.size(), z.data(), z.size());
  return {b.c, a.size() + z.size()};
}

// The accepted DAT lines since the latest AYN line, for the records to sum. A duplicate is
// compared with them one by one while they are few; a long run (a file without AYN lines) gets
// an index by exact content, kept up to date until the next AYN line.
template <class Fuente>
class BloqueAYN {
 public:
  static constexpr size_t kSinIndice = 256;

  explicit BloqueAYN(const Fuente& fuente) : fuente_(fuente) {}

  void NuevoAYN() {
    posiciones_.clear();
    indice_.reset();
  }
  void Acepta(uint64_t posicion) { posiciones_.push_back(posicion); }
  uint64_t Posicion(uint32_t id) const { return posiciones_[id]; }

  // The accepted records since the mark whose content (Contenido) equals "contenido", oldest first.
  void Iguales(std::string_view contenido, std::vector<uint32_t>& iguales) {
    iguales.clear();
    TablaClaves::Buffer bo;
    const size_t fin = posiciones_.size();
    if (fin <= kSinIndice && !indice_) {
      for (size_t id = 0; id < fin; ++id)
        if (Texto(static_cast<uint32_t>(id), bo) == contenido) iguales.push_back(static_cast<uint32_t>(id));
      return;
    }
    if (!indice_) indice_ = std::make_unique<Indice>();
    for (size_t id = indice_->anterior.size(); id < fin; ++id) Indexa(static_cast<uint32_t>(id));
    const auto r =
        indice_->tabla.Busca(contenido, [&](uint32_t id, TablaClaves::Buffer& bb) { return Texto(id, bb); });
    for (uint32_t id = r ? *r : kSinId; id != kSinId; id = indice_->anterior[id]) iguales.push_back(id);
    std::reverse(iguales.begin(), iguales.end());
  }

 private:
  static constexpr uint32_t kSinId = UINT32_MAX;
  struct Indice {
    TablaClaves tabla;
    std::vector<uint32_t> anterior;  // per record: the previous one with the same content
  };

  std::string_view Texto(uint32_t id, TablaClaves::Buffer& b) {
    return Contenido(fuente_.Relee(posiciones_[id], kLeidoDAT, relectura_), b);
  }

  // Records with the same content are chained, newest first.
  void Indexa(uint32_t id) {
    TablaClaves::Buffer b;
    const auto r = indice_->tabla.BuscaOInserta(
        Texto(id, b), id, [&](uint32_t otro, TablaClaves::Buffer& bb) { return Texto(otro, bb); });
    indice_->anterior.push_back(r.nueva ? kSinId : *r.id);
    *r.id = id;
  }

  const Fuente& fuente_;
  std::vector<uint64_t> posiciones_;  // of the accepted DAT lines since the latest AYN line
  std::string relectura_;
  std::unique_ptr<Indice> indice_;
};

struct Cuentas : ResultadoDAT {
  bool datSinContexto = false;  // a DAT line before the first EMP or TRA line
  bool desbordado = false;      // the keys went to temporary files: the search stopped there
  // When searching and the keys went to temporary files: the boxes of the DAT lines from number
  // "primeraSinBuscar" on are still to be found; their search may start at the line at position
  // "reanudar", the DAT line number "ordinalReanudar" (the latest AYN line before them, or 0).
  uint64_t primeraSinBuscar = 0, reanudar = 0, ordinalReanudar = 0;
};

// par(position of the duplicate DAT line, position of the earlier accepted one), once per box.
using Par = std::function<void(uint64_t, uint64_t)>;

std::string TextoSuma(std::string_view linea, std::string_view aceptada);

// One pass: the counts of the report, the duplicates marked in "marcas" and, when "par" is given,
// the search for records to sum (unless the keys had to go to temporary files).
template <class Fuente>
Cuentas Recorre(const Fuente& fuente, std::string_view sinEmpresa, std::string_view sinTrabajador,
                const Par* par, Marcas& marcas, const LimitesAnalisis& limites) {
  using Conjunto = ConjuntoDAT<Fuente>;
  constexpr size_t kLote = Conjunto::kLote;
  Cuentas c;
  Conjunto claves(fuente, sinEmpresa, sinTrabajador, limites);
  BloqueAYN<Fuente> bloque(fuente);
  uint64_t emp = kNinguna, tra = kNinguna;
  Pieza empresa, trabajador;
  empresa.Pon(sinEmpresa);
  trabajador.Pon(sinTrabajador);
  // A run holds DAT lines and, when searching, the AYN lines between them (handled in file order
  // once the run's keys are prepared). A duplicate's content is read again for the search.
  OrigenClave lote[kLote];
  bool esAYN[kLote];
  TablaClaves::Buffer contenido;
  std::string relectura;
  size_t enLote = 0, datsEnLote = 0;
  std::vector<uint32_t> iguales;
  const auto vacia = [&] {
    size_t n = 0;
    const uint64_t primera = c.segmentos - datsEnLote;
    for (size_t k = 0; k < enLote; ++k) {
      if (esAYN[k]) {
        bloque.NuevoAYN();
        if (!claves.Desbordado()) c.reanudar = lote[k].dat, c.ordinalReanudar = primera + n;
        continue;
      }
      const uint64_t ordinal = primera + n;
      const auto alta = claves.Anade(lote[k], n++, ordinal);
      if (alta == Conjunto::Alta::kAplazada) continue;
      if (!c.desbordado && claves.Desbordado()) c.desbordado = true, c.primeraSinBuscar = ordinal + 1;
      const bool buscar = par && !claves.Desbordado();
      if (alta == Conjunto::Alta::kNueva) {
        if (buscar) bloque.Acepta(lote[k].dat);
        continue;
      }
      ++c.duplicados;
      marcas.Marca(ordinal);
      if (!buscar) continue;
      bloque.Iguales(Contenido(fuente.Relee(lote[k].dat, kLeidoDAT, relectura), contenido), iguales);
      for (uint32_t id : iguales) (*par)(lote[k].dat, bloque.Posicion(id));
    }
    enLote = datsEnLote = 0;
  };
  fuente.Recorre([&](std::string_view linea, uint64_t posicion) {
    const std::string_view s = Segmento(linea);
    if (s == "EMP") {
      emp = posicion;
      empresa.Pon(ClaveEmpresa(linea));
      ++c.empresas;
    } else if (s == "TRA") {
      tra = posicion;
      trabajador.Pon(ClaveTrabajador(linea));
      ++c.trabajadores;
    } else if (s == "DAT" || (par && s == "AYN")) {
      const bool ayn = s == "AYN";
      if (!ayn) {
        ++c.segmentos;
        if (emp == kNinguna || tra == kNinguna) c.datSinContexto = true;
        claves.Prepara(datsEnLote++, empresa, trabajador, linea);
      }
      esAYN[enLote] = ayn;
      lote[enLote++] = {posicion, emp, tra};
      if (enLote == kLote) vacia();
    }
  });
  vacia();
  claves.Termina(marcas, c.duplicados);
  return c;
}

// The search for records to sum in a pass of its own, from the duplicates marked by Recorre: from
// the line at "desde", the DAT line number "ordinal", at the start of the file or at an AYN line;
// boxes only for the DAT lines from number "primera" on.
template <class Fuente>
void BuscaConMarcas(const Fuente& fuente, const Marcas& marcas, uint64_t desde, uint64_t ordinal,
                    uint64_t primera, const std::function<void(const std::string&)>& muestra) {
  BloqueAYN<Fuente> bloque(fuente);
  std::vector<uint32_t> iguales;
  TablaClaves::Buffer b;
  std::string relectura;
  fuente.RecorreDesde(desde, [&](std::string_view linea, uint64_t posicion) {
    const std::string_view s = Segmento(linea);
    if (s == "AYN") {
      bloque.NuevoAYN();
    } else if (s == "DAT") {
      const uint64_t i = ordinal++;
      if (!marcas.Duplicada(i)) {
        bloque.Acepta(posicion);
        return;
      }
      if (i < primera) return;
      bloque.Iguales(Contenido(linea, b), iguales);
      for (uint32_t id : iguales) muestra(TextoSuma(linea, fuente.Relee(bloque.Posicion(id), 70, relectura)));
    }
  });
}

std::string TextoSuma(std::string_view linea, std::string_view aceptada) {
  std::string texto = "Estos son los registros a sumar:\r\n";
  texto.append(linea).append("\r\n").append(aceptada.substr(0, 70));
  return texto;
}

// A line read again whole, and an accepted record's first 70 characters.
template <class Fuente>
std::string TextoSuma(const Fuente& fuente, uint64_t linea, uint64_t aceptada) {
  std::string b1, b2;
  const std::string_view l = fuente.Relee(linea, std::string_view::npos, b1);
  return TextoSuma(l, fuente.Relee(aceptada, 70, b2));
}

template <class Fuente>
ResultadoDAT Analiza(const Fuente& fuente) {
  Marcas marcas;
  return Recorre(fuente, std::string(15, ' '), std::string(12, ' '), nullptr, marcas, LimitesAnalisis{});
}

template <class Fuente>
void BuscaRegistros(const Fuente& fuente, const std::function<void(const std::string&)>& muestra) {
  const Par par = [&](uint64_t linea, uint64_t aceptada) { muestra(TextoSuma(fuente, linea, aceptada)); };
  Marcas marcas;
  Recorre(fuente, {}, {}, &par, marcas, LimitesAnalisis{});
}

template <class Fuente>
void AnalizaConRegistros(const Fuente& fuente, const std::function<void(const ResultadoDAT&)>& cuentas,
                         const std::function<void(const std::string&)>& muestra,
                         const LimitesAnalisis& limites) {
  // The counts and the search keep their keys apart only for DAT lines before the first EMP or
  // TRA line (blanks against nothing for the missing key). Without such lines, and while the keys
  // fit in memory, one pass does both; its boxes wait, as positions, until the report is out.
  // Otherwise a second pass searches, from the duplicates the first one marked.
  constexpr size_t kMaxPares = size_t(1) << 18;
  std::vector<std::pair<uint64_t, uint64_t>> pares;
  bool rehacer = false;
  const Par par = [&](uint64_t linea, uint64_t aceptada) {
    if (pares.size() < kMaxPares)
      pares.emplace_back(linea, aceptada);
    else
      rehacer = true;
  };
  Marcas marcas;
  const Cuentas c = Recorre(fuente, std::string(15, ' '), std::string(12, ' '), &par, marcas, limites);
  cuentas(c);
  if (!c.ConDuplicados()) return;
  if (!rehacer && !c.datSinContexto) {
    // The boxes found in the pass; when the keys went to temporary files, those of the rest of
    // the file, searched again from the latest AYN line before it.
    for (const auto& [linea, aceptada] : pares) muestra(TextoSuma(fuente, linea, aceptada));
    if (c.desbordado)
      BuscaConMarcas(fuente, marcas, c.reanudar, c.ordinalReanudar, c.primeraSinBuscar, muestra);
    return;
  }
  std::vector<std::pair<uint64_t, uint64_t>>().swap(pares);
  if (c.datSinContexto) {
    marcas.Borra();
    Recorre(fuente, {}, {}, nullptr, marcas, limites);
  }
  BuscaConMarcas(fuente, marcas, 0, 0, 0, muestra);
}

}  // namespace

ResultadoDAT AnalizaDAT(const ListaFAN& lista) { return Analiza(FuenteLista(lista)); }

std::string InformeDAT(const ResultadoDAT& c) {
  if (c.trabajadores == 0) return kSinTrabajadores;
  std::string r = "\r\nEl fichero contiene: \r\n" + std::to_string(c.empresas) + " empresas\r\n" +
                  std::to_string(c.trabajadores) + " trabajadores\r\n" + std::to_string(c.segmentos) +
                  " segmentos DAT";
  if (c.ConDuplicados())
    r += "\r\nERROR !!!\r\nEl fichero contiene " + std::to_string(c.duplicados) + " segmentos DAT duplicados";
  else
    r += "\r\nEl fichero FAN es correcto.\r\nNo hay segmentos DAT duplicados";
  return r;
}

void BuscaRegistrosASumar(const ListaFAN& lista, const std::function<void(const std::string&)>& muestra) {
  BuscaRegistros(FuenteLista(lista), muestra);
}

void AnalizaDATConRegistros(const ListaFAN& lista, const std::function<void(const ResultadoDAT&)>& cuentas,
                            const std::function<void(const std::string&)>& muestra) {
  AnalizaConRegistros(FuenteLista(lista), cuentas, muestra, LimitesAnalisis{});
}

void AnalizaDATConRegistros(const FicheroFAN& fichero,
                            const std::function<void(const ResultadoDAT&)>& cuentas,
                            const std::function<void(const std::string&)>& muestra) {
  AnalizaConRegistros(fichero, cuentas, muestra, LimitesAnalisis{});
}

void AnalizaDATConRegistros(const FicheroFAN& fichero,
                            const std::function<void(const ResultadoDAT&)>& cuentas,
                            const std::function<void(const std::string&)>& muestra,
                            const LimitesAnalisis& limites) {
  AnalizaConRegistros(fichero, cuentas, muestra, limites);
}

}  // namespace fan
