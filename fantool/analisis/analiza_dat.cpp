#include "fantool/analisis/analiza_dat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fantool/analisis/mensajes.h"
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

// The key set of DAT lines. Keys are built as their lines go by and added in runs (Lote): the
// slots of a whole run are asked for before the first lookup, which on a large file is most of
// the time spent here. A stored key is only a position; it is read again from the source when
// two hashes meet.
template <class Fuente>
class ConjuntoDAT {
 public:
  static constexpr size_t kLote = 32;

  // "sinEmpresa"/"sinTrabajador": the key pieces before the first EMP/TRA line.
  ConjuntoDAT(const Fuente& fuente, std::string_view sinEmpresa, std::string_view sinTrabajador)
      : fuente_(fuente), sinEmpresa_(sinEmpresa), sinTrabajador_(sinTrabajador) {}

  // Works out the k-th key of a run from the pieces in force and the DAT line, and asks for its slot.
  void Prepara(size_t k, std::string_view empresa, std::string_view trabajador, std::string_view dat) {
    char* p = buffers_[k].c;
    std::memcpy(p, empresa.data(), empresa.size());
    p += empresa.size();
    std::memcpy(p, trabajador.data(), trabajador.size());
    p = CopiaPlegada(p + trabajador.size(), Parte1(dat));
    p = CopiaPlegada(p, Parte2(dat));
    claves_[k] = {buffers_[k].c, static_cast<size_t>(p - buffers_[k].c)};
    hashes_[k] = TablaClaves::Hash(claves_[k]);
    tabla_.Anticipa(hashes_[k]);
  }

  // Adds the k-th key of the prepared run; true when it was new.
  bool Anade(const OrigenClave& o, size_t k) {
    const uint32_t id = static_cast<uint32_t>(origenes_.size());
    const auto r = tabla_.BuscaOInserta(
        claves_[k], hashes_[k], id,
        [this](uint32_t otro, TablaClaves::Buffer& b) { return Construye(origenes_[otro], b); });
    if (r.nueva) origenes_.push_back(o);
    return r.nueva;
  }

  // Accepted keys in the order they came; index = id.
  const std::vector<OrigenClave>& Aceptadas() const { return origenes_; }

 private:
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
  TablaClaves tabla_;
  std::vector<OrigenClave> origenes_;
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

  BloqueAYN(const Fuente& fuente, const std::vector<OrigenClave>& aceptadas)
      : fuente_(fuente), aceptadas_(aceptadas) {}

  void NuevoAYN() {
    marca_ = aceptadas_.size();
    indice_.reset();
  }

  // The accepted records since the mark whose content (Contenido) equals "contenido", oldest first.
  void Iguales(std::string_view contenido, std::vector<uint32_t>& iguales) {
    iguales.clear();
    TablaClaves::Buffer bo;
    const size_t fin = aceptadas_.size();
    if (fin - marca_ <= kSinIndice && !indice_) {
      for (size_t id = marca_; id < fin; ++id)
        if (Texto(static_cast<uint32_t>(id), bo) == contenido) iguales.push_back(static_cast<uint32_t>(id));
      return;
    }
    if (!indice_) indice_ = std::make_unique<Indice>(marca_);
    for (size_t id = indice_->base + indice_->anterior.size(); id < fin; ++id)
      Indexa(static_cast<uint32_t>(id));
    const auto r =
        indice_->tabla.Busca(contenido, [&](uint32_t id, TablaClaves::Buffer& bb) { return Texto(id, bb); });
    for (uint32_t id = r ? *r : kSinId; id != kSinId; id = indice_->anterior[id - indice_->base])
      iguales.push_back(id);
    std::reverse(iguales.begin(), iguales.end());
  }

 private:
  static constexpr uint32_t kSinId = UINT32_MAX;
  struct Indice {
    explicit Indice(size_t b) : base(b) {}
    size_t base;
    TablaClaves tabla;
    std::vector<uint32_t> anterior;  // per record from base: the previous one with the same content
  };

  std::string_view Texto(uint32_t id, TablaClaves::Buffer& b) {
    return Contenido(fuente_.Relee(aceptadas_[id].dat, kLeidoDAT, relectura_), b);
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
  const std::vector<OrigenClave>& aceptadas_;
  std::string relectura_;
  size_t marca_ = 0;
  std::unique_ptr<Indice> indice_;
};

struct Cuentas : ResultadoDAT {
  bool datSinContexto = false;  // a DAT line before the first EMP or TRA line
};

// par(position of the duplicate DAT line, position of the earlier accepted one), once per box.
using Par = std::function<void(uint64_t, uint64_t)>;

// One pass: the counts of the report and, when "par" is given, the search for records to sum.
template <class Fuente>
Cuentas Recorre(const Fuente& fuente, std::string_view sinEmpresa, std::string_view sinTrabajador,
                const Par* par) {
  constexpr size_t kLote = ConjuntoDAT<Fuente>::kLote;
  Cuentas c;
  ConjuntoDAT<Fuente> claves(fuente, sinEmpresa, sinTrabajador);
  BloqueAYN<Fuente> bloque(fuente, claves.Aceptadas());
  uint64_t emp = kNinguna, tra = kNinguna;
  Pieza empresa, trabajador;
  empresa.Pon(sinEmpresa);
  trabajador.Pon(sinTrabajador);
  // A run holds DAT lines and, when searching, the AYN lines between them (handled in file order
  // once the run's keys are prepared). The DAT lines' contents are kept for the search.
  OrigenClave lote[kLote];
  bool esAYN[kLote];
  TablaClaves::Buffer contenidos[kLote];
  std::string_view contenido[kLote];
  size_t enLote = 0, datsEnLote = 0;
  std::vector<uint32_t> iguales;
  const auto vacia = [&] {
    size_t n = 0;
    for (size_t k = 0; k < enLote; ++k) {
      if (esAYN[k]) {
        bloque.NuevoAYN();
        continue;
      }
      if (claves.Anade(lote[k], n++)) continue;
      ++c.duplicados;
      if (!par) continue;
      bloque.Iguales(contenido[k], iguales);
      for (uint32_t id : iguales) (*par)(lote[k].dat, claves.Aceptadas()[id].dat);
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
        claves.Prepara(datsEnLote++, empresa.Vista(), trabajador.Vista(), linea);
        if (par) contenido[enLote] = Contenido(linea, contenidos[enLote]);
      }
      esAYN[enLote] = ayn;
      lote[enLote++] = {posicion, emp, tra};
      if (enLote == kLote) vacia();
    }
  });
  vacia();
  return c;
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
  return Recorre(fuente, std::string(15, ' '), std::string(12, ' '), nullptr);
}

template <class Fuente>
void BuscaRegistros(const Fuente& fuente, const std::function<void(const std::string&)>& muestra) {
  const Par par = [&](uint64_t linea, uint64_t aceptada) { muestra(TextoSuma(fuente, linea, aceptada)); };
  Recorre(fuente, {}, {}, &par);
}

template <class Fuente>
void AnalizaConRegistros(const Fuente& fuente, const std::function<void(const ResultadoDAT&)>& cuentas,
                         const std::function<void(const std::string&)>& muestra) {
  // The counts and the search keep their keys apart only for DAT lines before the first EMP or
  // TRA line (blanks against nothing for the missing key). Without such lines one pass does both;
  // its boxes wait, as positions, until the report is out.
  constexpr size_t kMaxPares = size_t(1) << 20;
  std::vector<std::pair<uint64_t, uint64_t>> pares;
  bool rehacer = false;
  const Par par = [&](uint64_t linea, uint64_t aceptada) {
    if (pares.size() < kMaxPares)
      pares.emplace_back(linea, aceptada);
    else
      rehacer = true;
  };
  const Cuentas c = Recorre(fuente, std::string(15, ' '), std::string(12, ' '), &par);
  cuentas(c);
  if (!c.ConDuplicados()) return;
  if (rehacer || c.datSinContexto) {
    BuscaRegistros(fuente, muestra);
    return;
  }
  for (const auto& [linea, aceptada] : pares) muestra(TextoSuma(fuente, linea, aceptada));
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
  AnalizaConRegistros(FuenteLista(lista), cuentas, muestra);
}

void AnalizaDATConRegistros(const FicheroFAN& fichero,
                            const std::function<void(const ResultadoDAT&)>& cuentas,
                            const std::function<void(const std::string&)>& muestra) {
  AnalizaConRegistros(fichero, cuentas, muestra);
}

}  // namespace fan
