#include "fantool/analisis/analiza_dat.h"

#include <algorithm>
#include <cstdint>

#include "fantool/analisis/mensajes.h"
#include "fantool/analisis/tabla_claves.h"
#include "fantool/core/campos.h"
#include "shared/core/codigos.h"

namespace fan {

namespace {

constexpr uint32_t kNinguna = UINT32_MAX;

std::string_view ClaveEmpresa(std::string_view emp) { return Posiciones(emp, 4, 18); }
std::string_view ClaveTrabajador(std::string_view tra) { return Posiciones(tra, 4, 15); }
std::string_view Parte1(std::string_view dat) { return Posiciones(dat, 1, 17); }
std::string_view Parte2(std::string_view dat) { return Posiciones(dat, 22, 69); }

// Where a DAT key comes from: the line indexes of the DAT line and of the EMP and TRA lines in
// force (kNinguna before the first one).
struct OrigenClave {
  uint32_t dat, emp, tra;
};

// Builds keys of DAT lines into a buffer, folded to lower case.
class ClavesDAT {
 public:
  // "sinEmpresa"/"sinTrabajador": the key pieces before the first EMP/TRA line.
  ClavesDAT(const ListaFAN& lista, std::string_view sinEmpresa, std::string_view sinTrabajador)
      : lista_(lista), sinEmpresa_(sinEmpresa), sinTrabajador_(sinTrabajador) {}

  std::string_view Construye(const OrigenClave& o, TablaClaves::Buffer& b) const {
    char* p = b.c;
    Pliega(p, o.emp == kNinguna ? sinEmpresa_ : ClaveEmpresa(lista_[o.emp]));
    Pliega(p, o.tra == kNinguna ? sinTrabajador_ : ClaveTrabajador(lista_[o.tra]));
    Pliega(p, Parte1(lista_[o.dat]));
    Pliega(p, Parte2(lista_[o.dat]));
    return {b.c, static_cast<size_t>(p - b.c)};
  }

 private:
  static void Pliega(char*& p, std::string_view pieza) { p = CopiaPlegada(p, pieza); }

  const ListaFAN& lista_;
  std::string_view sinEmpresa_, sinTrabajador_;
};

// The key set of DAT lines: Anade() is true when the key is new.
class ConjuntoDAT {
 public:
  ConjuntoDAT(const ListaFAN& lista, std::string_view sinEmpresa, std::string_view sinTrabajador)
      : claves_(lista, sinEmpresa, sinTrabajador), tabla_(lista.size() / 4) {}

  bool Anade(const OrigenClave& o) {
    TablaClaves::Buffer b;
    const std::string_view clave = claves_.Construye(o, b);
    const uint32_t id = static_cast<uint32_t>(origenes_.size());
    const auto r = tabla_.BuscaOInserta(clave, id, [this](uint32_t otro, TablaClaves::Buffer& bo) {
      return claves_.Construye(origenes_[otro], bo);
    });
    if (r.nueva) origenes_.push_back(o);
    return r.nueva;
  }

  // Accepted keys in the order they came; index = id.
  const std::vector<OrigenClave>& Aceptadas() const { return origenes_; }

 private:
  ClavesDAT claves_;
  TablaClaves tabla_;
  std::vector<OrigenClave> origenes_;
};

// Positions 1-17 followed by 22-69, exactly as written.
std::string_view Contenido(std::string_view dat, TablaClaves::Buffer& b) {
  const std::string_view a = Parte1(dat), z = Parte2(dat);
  std::copy(a.begin(), a.end(), b.c);
  std::copy(z.begin(), z.end(), b.c + a.size());
  return {b.c, a.size() + z.size()};
}

}  // namespace

std::string AnalizaDAT(const ListaFAN& lista) {
  ConjuntoDAT claves(lista, std::string(15, ' '), std::string(12, ' '));
  uint64_t empresas = 0, trabajadores = 0, segmentos = 0, duplicados = 0;
  uint32_t emp = kNinguna, tra = kNinguna;
  for (uint32_t i = 0; i < lista.size(); ++i) {
    const std::string_view s = Segmento(lista[i]);
    if (s == "EMP") {
      emp = i;
      ++empresas;
    } else if (s == "TRA") {
      tra = i;
      ++trabajadores;
    } else if (s == "DAT") {
      ++segmentos;
      if (!claves.Anade({i, emp, tra})) ++duplicados;
    }
  }
  if (trabajadores == 0) return kSinTrabajadores;
  std::string r = "\r\nEl fichero contiene: \r\n" + std::to_string(empresas) + " empresas\r\n" +
                  std::to_string(trabajadores) + " trabajadores\r\n" + std::to_string(segmentos) +
                  " segmentos DAT";
  if (duplicados > 0)
    r += "\r\nERROR !!!\r\nEl fichero contiene " + std::to_string(duplicados) + " segmentos DAT duplicados";
  else
    r += "\r\nEl fichero FAN es correcto.\r\nNo hay segmentos DAT duplicados";
  return r;
}

void BuscaRegistrosASumar(const ListaFAN& lista, const std::function<void(const std::string&)>& muestra) {
  ConjuntoDAT claves(lista, {}, {});
  // Accepted lines with the same exact content are chained, newest first, so that a duplicate
  // finds its equal records without going through the whole accepted list.
  TablaClaves contenidos;
  std::vector<uint32_t> anterior;  // per accepted index: the previous one with the same content
  size_t marcaAYN = 0;
  uint32_t emp = kNinguna, tra = kNinguna;
  std::vector<uint32_t> iguales;
  for (uint32_t i = 0; i < lista.size(); ++i) {
    const std::string_view linea = lista[i];
    const std::string_view s = Segmento(linea);
    if (s == "EMP")
      emp = i;
    else if (s == "TRA")
      tra = i;
    if (s != "DAT") {
      if (s == "AYN") marcaAYN = claves.Aceptadas().size();
      continue;
    }
    TablaClaves::Buffer b;
    const std::string_view contenido = Contenido(linea, b);
    const auto aceptada = [&](uint32_t id, TablaClaves::Buffer& bo) {
      return Contenido(lista[claves.Aceptadas()[id].dat], bo);
    };
    if (claves.Anade({i, emp, tra})) {
      const uint32_t id = static_cast<uint32_t>(anterior.size());
      const auto r = contenidos.BuscaOInserta(contenido, id, aceptada);
      anterior.push_back(r.nueva ? kNinguna : *r.id);
      *r.id = id;
      continue;
    }
    // A duplicate: the equal records accepted since the latest AYN line, oldest first.
    const auto r = contenidos.Busca(contenido, aceptada);
    iguales.clear();
    for (uint32_t id = r ? *r : kNinguna; id != kNinguna && id >= marcaAYN; id = anterior[id])
      iguales.push_back(id);
    for (auto it = iguales.rbegin(); it != iguales.rend(); ++it) {
      const std::string_view a = lista[claves.Aceptadas()[*it].dat].substr(0, 70);
      std::string texto = "Estos son los registros a sumar:\r\n";
      texto.append(linea).append("\r\n").append(a);
      muestra(texto);
    }
  }
}

std::vector<std::string> RegistrosASumar(const ListaFAN& lista) {
  std::vector<std::string> textos;
  BuscaRegistrosASumar(lista, [&](const std::string& t) { textos.push_back(t); });
  return textos;
}

}  // namespace fan
