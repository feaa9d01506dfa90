#include "converter/consulta/lectura_directa.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "shared/core/recorte.h"

namespace conv {

LecturaDirecta::LecturaDirecta(DefinicionTabla definicion, std::span<const std::string_view> lineas)
    : def_(std::move(definicion)),
      lineas_(lineas),
      campos_(NombresCampos(def_)),
      decodificados_(campos_.size()) {}

LecturaDirecta::LecturaDirecta(DefinicionTabla definicion, bool cabecera, size_t bloque)
    : def_(std::move(definicion)),
      deFichero_(true),
      cabecera_(cabecera),
      bloque_(bloque),
      campos_(NombresCampos(def_)),
      decodificados_(campos_.size()) {
  Reinicia();
}

LecturaDirecta::~LecturaDirecta() = default;

void LecturaDirecta::Reinicia() {
  fila_ = 0;
  if (!deFichero_) return;
  lector_ = std::make_unique<uf::LectorLineasBloques>(def_.ruta, bloque_);
  uf::LectorLineasBloques::Linea l;
  if (cabecera_) lector_->Siguiente(l);
}

bool LecturaDirecta::SiguienteLinea(std::string_view& linea) {
  if (deFichero_) {
    uf::LectorLineasBloques::Linea l;
    if (!lector_->Siguiente(l)) return false;
    linea = l.texto;
    ++fila_;
    return true;
  }
  if (fila_ >= lineas_.size()) return false;
  linea = lineas_[fila_++];
  return true;
}

bool LecturaDirecta::SiguientesLineas(std::string& bytes, std::vector<size_t>& finales, size_t limite) {
  const size_t antes = finales.size();
  auto anade = [&](std::string_view linea) {
    bytes.append(linea);
    finales.push_back(bytes.size());
  };
  if (deFichero_) {
    uf::LectorLineasBloques::Linea l;
    while (bytes.size() < limite && lector_->Siguiente(l)) anade(l.texto);
  } else {
    while (bytes.size() < limite && fila_ + (finales.size() - antes) < lineas_.size())
      anade(lineas_[fila_ + (finales.size() - antes)]);
  }
  fila_ += finales.size() - antes;
  return finales.size() > antes;
}

bool LecturaDirecta::Siguiente() {
  if (!SiguienteLinea(linea_)) return false;
  const std::string_view linea = linea_;
  // Most lines are plain ASCII: found out once per line, eight bytes at a time.
  uint64_t altos = 0;
  size_t i = 0;
  for (; i + 8 <= linea.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, linea.data() + i, 8);
    altos |= w;
  }
  for (; i < linea.size(); ++i) altos |= static_cast<unsigned char>(linea[i]);
  ascii_ = (altos & 0x8080808080808080ull) == 0;
  return true;
}

Valor LecturaDirecta::Columna(int i) const {
  Valor v;
  if (fila_ == 0 || i < 0 || static_cast<size_t>(i) >= def_.columnas.size()) return v;
  const std::string_view linea = linea_;
  const ColumnaTexto& col = def_.columnas[static_cast<size_t>(i)];
  const std::string_view pieza = linea.substr(std::min(col.desde, linea.size()), col.ancho);
  if (col.numerica) {
    if (const auto d = LeeDouble(pieza)) {
      v.tipo = TipoValor::kReal;
      v.real = *d;
    }
    return v;
  }
  const std::string_view texto = uf::Recorta(pieza, uf::kEspacioYTabulador);
  if (texto.empty()) return v;
  v.tipo = TipoValor::kTexto;
  if (ascii_ || std::all_of(texto.begin(), texto.end(), [](char c) { return (c & 0x80) == 0; })) {
    v.texto = texto;
  } else {
    std::string& buf = decodificados_[static_cast<size_t>(i)];
    buf.clear();
    LeeChar(texto, def_.pagina, buf);
    v.texto = buf;
  }
  return v;
}

std::vector<size_t> CuentaNoNumericos(LecturaDirecta& tabla) {
  const DefinicionTabla& def = tabla.Definicion();
  std::vector<size_t> total(def.columnas.size());
  if (std::none_of(def.columnas.begin(), def.columnas.end(),
                   [](const ColumnaTexto& c) { return c.numerica; }))
    return total;
  constexpr size_t kLote = 1 << 20;
  std::string bytes;
  std::vector<size_t> finales;
  std::vector<std::string_view> lineas;
  auto cuenta = [&] {
    lineas.clear();
    size_t desde = 0;
    for (const size_t fin : finales) {
      lineas.emplace_back(bytes.data() + desde, fin - desde);
      desde = fin;
    }
    const auto cuentas = CuentaNoNumericos(def, lineas);
    for (size_t k = 0; k < total.size(); ++k) total[k] += cuentas[k];
    bytes.clear();
    finales.clear();
  };
  tabla.Reinicia();
  std::string_view linea;
  while (tabla.SiguienteLinea(linea)) {
    bytes.append(linea);
    finales.push_back(bytes.size());
    if (bytes.size() >= kLote) cuenta();
  }
  cuenta();
  tabla.Reinicia();
  return total;
}

}  // namespace conv
