#include "fantool/analisis/analiza_dat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fantool/analisis/mensajes.h"
#include "fantool/analisis/tabla_claves.h"
#include "fantool/core/campos.h"

namespace fan {

namespace {

constexpr uint32_t kNinguna = UINT32_MAX;

std::string_view ClaveEmpresa(std::string_view emp) { return campo::kClaveEmpresa.De(emp); }
std::string_view ClaveTrabajador(std::string_view tra) { return campo::kClaveTrabajador.De(tra); }
std::string_view Parte1(std::string_view dat) { return campo::kDatComparado1.De(dat); }
std::string_view Parte2(std::string_view dat) { return campo::kDatComparado2.De(dat); }

// Where a DAT key comes from: the line indexes of the DAT line and of the EMP and TRA lines in
// force (kNinguna before the first one).
struct OrigenClave {
  uint32_t dat, emp, tra;
};

// The key set of DAT lines. Keys are added in runs (Lote): the slots of a whole run are asked
// for before the first lookup, which on a large file is most of the time spent here.
class ConjuntoDAT {
 public:
  static constexpr size_t kLote = 32;

  // "sinEmpresa"/"sinTrabajador": the key pieces before the first EMP/TRA line.
  ConjuntoDAT(const ListaFAN& lista, std::string_view sinEmpresa, std::string_view sinTrabajador)
      : lista_(lista), sinEmpresa_(sinEmpresa), sinTrabajador_(sinTrabajador), tabla_(lista.size() / 4) {}

  // Works out the keys of a run and asks for their slots.
  void Prepara(const OrigenClave* o, size_t n) {
    for (size_t k = 0; k < n; ++k) {
      claves_[k] = Construye(o[k], buffers_[k]);
      hashes_[k] = TablaClaves::Hash(claves_[k]);
      tabla_.Anticipa(hashes_[k]);
    }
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
  std::string_view Construye(const OrigenClave& o, TablaClaves::Buffer& b) const {
    char* p = b.c;
    p = CopiaPlegada(p, o.emp == kNinguna ? sinEmpresa_ : ClaveEmpresa(lista_[o.emp]));
    p = CopiaPlegada(p, o.tra == kNinguna ? sinTrabajador_ : ClaveTrabajador(lista_[o.tra]));
    p = CopiaPlegada(p, Parte1(lista_[o.dat]));
    p = CopiaPlegada(p, Parte2(lista_[o.dat]));
    return {b.c, static_cast<size_t>(p - b.c)};
  }

  const ListaFAN& lista_;
  std::string_view sinEmpresa_, sinTrabajador_;
  TablaClaves tabla_;
  std::vector<OrigenClave> origenes_;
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
class BloqueAYN {
 public:
  static constexpr size_t kSinIndice = 256;

  BloqueAYN(const ListaFAN& lista, const std::vector<OrigenClave>& aceptadas)
      : lista_(lista), aceptadas_(aceptadas) {}

  void NuevoAYN() {
    marca_ = aceptadas_.size();
    indice_.reset();
  }

  // The accepted records since the mark whose content equals that of "dat", oldest first.
  void Iguales(std::string_view dat, std::vector<uint32_t>& iguales) {
    iguales.clear();
    TablaClaves::Buffer b, bo;
    const std::string_view contenido = Contenido(dat, b);
    const size_t fin = aceptadas_.size();
    if (fin - marca_ <= kSinIndice && !indice_) {
      for (size_t id = marca_; id < fin; ++id)
        if (Contenido(lista_[aceptadas_[id].dat], bo) == contenido)
          iguales.push_back(static_cast<uint32_t>(id));
      return;
    }
    if (!indice_) indice_ = std::make_unique<Indice>(marca_);
    for (size_t id = indice_->base + indice_->anterior.size(); id < fin; ++id)
      Indexa(static_cast<uint32_t>(id));
    const auto r =
        indice_->tabla.Busca(contenido, [&](uint32_t id, TablaClaves::Buffer& bb) { return Texto(id, bb); });
    for (uint32_t id = r ? *r : kNinguna; id != kNinguna; id = indice_->anterior[id - indice_->base])
      iguales.push_back(id);
    std::reverse(iguales.begin(), iguales.end());
  }

 private:
  struct Indice {
    explicit Indice(size_t b) : base(b) {}
    size_t base;
    TablaClaves tabla;
    std::vector<uint32_t> anterior;  // per record from base: the previous one with the same content
  };

  std::string_view Texto(uint32_t id, TablaClaves::Buffer& b) const {
    return Contenido(lista_[aceptadas_[id].dat], b);
  }

  // Records with the same content are chained, newest first.
  void Indexa(uint32_t id) {
    TablaClaves::Buffer b;
    const auto r = indice_->tabla.BuscaOInserta(
        Texto(id, b), id, [&](uint32_t otro, TablaClaves::Buffer& bb) { return Texto(otro, bb); });
    indice_->anterior.push_back(r.nueva ? kNinguna : *r.id);
    *r.id = id;
  }

  const ListaFAN& lista_;
  const std::vector<OrigenClave>& aceptadas_;
  size_t marca_ = 0;
  std::unique_ptr<Indice> indice_;
};

}  // namespace

namespace {

struct Cuentas {
  uint64_t empresas = 0, trabajadores = 0, segmentos = 0, duplicados = 0;
  bool datSinContexto = false;  // a DAT line before the first EMP or TRA line
};

// One pass over the list: the counts of the report and, when "par" is given, the search for
// records to sum, calling par(duplicate line, accepted record id, accepted records) for each box.
using Par = std::function<void(uint32_t, uint32_t, const std::vector<OrigenClave>&)>;

Cuentas Recorre(const ListaFAN& lista, std::string_view sinEmpresa, std::string_view sinTrabajador,
                const Par* par) {
  Cuentas c;
  ConjuntoDAT claves(lista, sinEmpresa, sinTrabajador);
  BloqueAYN bloque(lista, claves.Aceptadas());
  uint32_t emp = kNinguna, tra = kNinguna;
  // A run holds DAT lines and, when searching, the AYN lines between them (handled in file order
  // once the run's keys are prepared).
  OrigenClave lote[ConjuntoDAT::kLote], dats[ConjuntoDAT::kLote];
  bool esAYN[ConjuntoDAT::kLote];
  size_t enLote = 0;
  std::vector<uint32_t> iguales;
  const auto vacia = [&] {
    size_t n = 0;
    for (size_t k = 0; k < enLote; ++k)
      if (!esAYN[k]) dats[n++] = lote[k];
    claves.Prepara(dats, n);
    n = 0;
    for (size_t k = 0; k < enLote; ++k) {
      if (esAYN[k]) {
        bloque.NuevoAYN();
        continue;
      }
      if (claves.Anade(lote[k], n++)) continue;
      ++c.duplicados;
      if (!par) continue;
      bloque.Iguales(lista[lote[k].dat], iguales);
      for (uint32_t id : iguales) (*par)(lote[k].dat, id, claves.Aceptadas());
    }
    enLote = 0;
  };
  for (uint32_t i = 0; i < lista.size(); ++i) {
    const std::string_view s = Segmento(lista[i]);
    if (s == "EMP") {
      emp = i;
      ++c.empresas;
    } else if (s == "TRA") {
      tra = i;
      ++c.trabajadores;
    } else if (s == "DAT" || (par && s == "AYN")) {
      const bool ayn = s == "AYN";
      if (!ayn) {
        ++c.segmentos;
        if (emp == kNinguna || tra == kNinguna) c.datSinContexto = true;
      }
      esAYN[enLote] = ayn;
      lote[enLote++] = {i, emp, tra};
      if (enLote == ConjuntoDAT::kLote) vacia();
    }
  }
  vacia();
  return c;
}

std::string Informe(const Cuentas& c) {
  if (c.trabajadores == 0) return kSinTrabajadores;
  std::string r = "\r\nEl fichero contiene: \r\n" + std::to_string(c.empresas) + " empresas\r\n" +
                  std::to_string(c.trabajadores) + " trabajadores\r\n" + std::to_string(c.segmentos) +
                  " segmentos DAT";
  if (c.duplicados > 0)
    r += "\r\nERROR !!!\r\nEl fichero contiene " + std::to_string(c.duplicados) + " segmentos DAT duplicados";
  else
    r += "\r\nEl fichero FAN es correcto.\r\nNo hay segmentos DAT duplicados";
  return r;
}

std::string TextoSuma(std::string_view linea, std::string_view aceptada) {
  std::string texto = "Estos son los registros a sumar:\r\n";
  texto.append(linea).append("\r\n").append(aceptada.substr(0, 70));
  return texto;
}

}  // namespace

std::string AnalizaDAT(const ListaFAN& lista) {
  return Informe(Recorre(lista, std::string(15, ' '), std::string(12, ' '), nullptr));
}

void BuscaRegistrosASumar(const ListaFAN& lista, const std::function<void(const std::string&)>& muestra) {
  const Par par = [&](uint32_t linea, uint32_t id, const std::vector<OrigenClave>& aceptadas) {
    muestra(TextoSuma(lista[linea], lista[aceptadas[id].dat]));
  };
  Recorre(lista, {}, {}, &par);
}

void AnalizaDATConRegistros(const ListaFAN& lista, const std::function<void(const std::string&)>& muestra) {
  // The counts and the search keep their keys apart only for DAT lines before the first EMP or
  // TRA line (blanks against nothing for the missing key). Without such lines one pass does both;
  // its boxes wait, as line numbers, until the report is out.
  constexpr size_t kMaxPares = size_t(1) << 22;
  std::vector<std::pair<uint32_t, uint32_t>> pares;
  bool rehacer = false;
  const Par par = [&](uint32_t linea, uint32_t id, const std::vector<OrigenClave>& aceptadas) {
    if (pares.size() < kMaxPares)
      pares.emplace_back(linea, aceptadas[id].dat);
    else
      rehacer = true;
  };
  const Cuentas c = Recorre(lista, std::string(15, ' '), std::string(12, ' '), &par);
  const std::string informe = Informe(c);
  muestra(informe);
  if (informe.find("ERROR") == std::string::npos) return;
  if (rehacer || c.datSinContexto) {
    BuscaRegistrosASumar(lista, muestra);
    return;
  }
  for (const auto& [linea, aceptada] : pares) muestra(TextoSuma(lista[linea], lista[aceptada]));
}

std::vector<std::string> RegistrosASumar(const ListaFAN& lista) {
  std::vector<std::string> textos;
  BuscaRegistrosASumar(lista, [&](const std::string& t) { textos.push_back(t); });
  return textos;
}

}  // namespace fan
