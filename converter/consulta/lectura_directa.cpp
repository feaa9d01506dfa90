#include "converter/consulta/lectura_directa.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "shared/core/codigos.h"
#include "shared/core/error.h"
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

LecturaDirecta::~LecturaDirecta() {
  if (fd_ >= 0) ::close(fd_);
}

void LecturaDirecta::Reinicia() {
  fila_ = 0;
  if (!deFichero_) return;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  resto_.clear();
  enTrozos_ = agotado_ = false;
  // The file is opened here; its first block is read only when a line is asked for (the header
  // line then left out), since the writers that read in pieces never ask.
  lector_ = std::make_unique<uf::LectorLineasBloques>(def_.ruta, bloque_);
  saltaCabecera_ = cabecera_;
}

bool LecturaDirecta::SiguienteLinea(std::string_view& linea) {
  if (deFichero_) {
    uf::LectorLineasBloques::Linea l;
    if (saltaCabecera_) {
      saltaCabecera_ = false;
      if (!lector_->Siguiente(l)) return false;
    }
    if (!lector_->Siguiente(l)) return false;
    linea = l.texto;
    ++fila_;
    return true;
  }
  if (fila_ >= lineas_.size()) return false;
  linea = lineas_[fila_++];
  return true;
}

bool LecturaDirecta::SiguienteTrozo(Trozo& trozo, size_t limite) {
  trozo.usado = 0;
  trozo.primero = false;
  trozo.filas = {};
  if (!deFichero_) {
    const size_t desde = fila_;
    for (size_t bytes = 0; fila_ < lineas_.size() && bytes < limite; ++fila_)
      bytes += lineas_[fila_].size() + 1;
    trozo.filas = lineas_.subspan(desde, fila_ - desde);
    return fila_ > desde;
  }
  if (!enTrozos_) {
    // The pieces are read from the file's first byte: the line reader (and the header line it
    // took) is left aside.
    lector_.reset();
    fd_ = ::open(def_.ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw uf::ErrorSistema(uf::Formatea("Cannot open file %s", uf::RutaEnTexto(def_.ruta)));
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    enTrozos_ = true;
    trozo.primero = cabecera_;
  }
  // Room for n bytes and the slack past them, those read so far kept.
  auto reserva = [&](size_t n) { trozo.datos.Reserva(n + Trozo::kHolgura, trozo.usado); };
  const size_t bloque = std::max<size_t>(1, bloque_);
  reserva(resto_.size() + std::min(limite, bloque));
  if (!resto_.empty()) std::memcpy(trozo.datos.data(), resto_.data(), resto_.size());
  trozo.usado = resto_.size();
  resto_.clear();
  size_t buscado = 0;  // bytes before it hold no break that may end the piece
  for (;;) {
    while (!agotado_ && trozo.usado < limite) {
      // Reads of a block at most, and no more than the piece still wants.
      const size_t pide = std::min(bloque, limite - trozo.usado);
      reserva(trozo.usado + pide);
      ssize_t n;
      do n = ::read(fd_, trozo.datos.data() + trozo.usado, pide);
      while (n < 0 && errno == EINTR);
      if (n < 0) throw uf::ErrorSistema(uf::Formatea("Cannot open file %s", uf::RutaEnTexto(def_.ruta)));
      if (n == 0) agotado_ = true;
      trozo.usado += static_cast<size_t>(n);
    }
    if (agotado_) return trozo.usado > 0;
    // Cut after the last LF: a line starts right after it, whatever follows. Without one, after
    // the last CR that is not the last byte at hand (so no LF can follow it).
    const char* const base = trozo.datos.data();
    const char* const fin = base + trozo.usado;
    const void* corte = ::memrchr(base + buscado, '\n', trozo.usado - buscado);
    if (!corte && trozo.usado - buscado > 1)
      corte = ::memrchr(base + buscado, '\r', trozo.usado - buscado - 1);
    if (corte) {
      const char* const tras = static_cast<const char*>(corte) + 1;
      resto_.assign(tras, fin);
      trozo.usado = static_cast<size_t>(tras - base);
      return true;
    }
    // No break: a NUL ends the text here, and nothing after it is read.
    if (std::memchr(base + buscado, '\0', trozo.usado - buscado)) {
      agotado_ = true;
      return true;
    }
    // A line longer than what is at hand: read on. A CR at the very end may yet end the piece.
    buscado = trozo.usado - 1;
    limite = trozo.usado + bloque;
  }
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
