#include "converter/core/limpieza.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "converter/core/busqueda.h"
#include "converter/core/bytes_crudos.h"
#include "converter/core/columnas.h"
#include "converter/core/lectura.h"
#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/lector_lineas_bloques.h"
#include "shared/core/recorte.h"

namespace conv {

namespace {

constexpr std::string_view kMarcaPagina = "Pag.-";

// The lines whose first byte drops them: hyphen rulings, box-drawing rulings, form feeds.
bool EmpiezaPorRegla(std::string_view linea) {
  if (linea.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(linea.front());
  return c == '-' || c == 0xC4 || c == '\f';
}

// The column-title line: the raw line just before the second ruling line.
std::string BuscaCabecera(uf::LectorLineasBloques lector) {
  uf::LectorLineasBloques::Linea linea;
  std::string anterior;
  int reglas = 0;
  while (lector.Siguiente(linea)) {
    if (EsLineaRegla(linea.texto) && ++reglas == 2) return anterior;
    anterior.assign(linea.texto);
  }
  return {};
}

// Which raw lines go into the cleaned lines. The page header runs from a "Pag.-" line up to the
// next copy of the column-title line or the next ruling line; the tests go in this order on every
// line. Both ways of loading judge their lines through this one class.
class Filtro {
 public:
  explicit Filtro(std::string_view cabecera) : cabecera_(cabecera) {}

  bool Guarda(std::string_view linea) {
    return Guarda(linea, BuscaMarca(linea, kMarcaPagina, 0) < linea.size());
  }

  // "marca": whether the line holds kMarcaPagina, found by the caller.
  bool Guarda(std::string_view linea, bool marca) {
    bool guarda = true;
    if (marca) {
      cabecera_pagina_ = true;
      guarda = false;
    }
    if (linea == cabecera_) {
      cabecera_pagina_ = false;
      guarda = false;
    }
    if (EmpiezaPorRegla(linea) || linea.empty()) guarda = false;
    if (guarda) {
      // Both marks end in a byte that is no blank: the blanks ending the line never matter.
      const std::string_view t = uf::RecortaIzquierda(linea, uf::kControlYEspacio);
      if (t.starts_with("Desde") || t.starts_with("Familia:")) guarda = false;
    }
    if (EsLineaRegla(linea)) cabecera_pagina_ = false;
    if (cabecera_pagina_) guarda = false;
    return guarda;
  }

 private:
  std::string_view cabecera_;
  bool cabecera_pagina_ = false;
};

ListadoLimpio Limpia(BytesFichero bytes, std::string listado) {
  ListadoLimpio r;
  r.fichero = NombreLimpio(listado);
  r.listado = std::move(listado);
  r.datos = std::move(bytes.dueno);
  r.contenido = bytes.texto;

  const std::string_view texto = TextoListado(r.contenido);
  r.LineaCabecera = BuscaCabecera(uf::LectorLineasBloques::DeTexto(texto));

  Ocupacion ocupacion;
  Filtro filtro(r.LineaCabecera);
  // Listings average about 53 bytes a line: room for lines of 24 bytes on average is never
  // outgrown in practice, and the pages of the room left unused are never touched.
  r.lineas.reserve(texto.size() / 24 + 2);
  r.lineas.emplace_back();
  // The lines are views into the text itself.
  uf::LectorLineasBloques::DeTexto(texto).Recorre([&](std::string_view linea) {
    if (!filtro.Guarda(linea)) return;
    r.lineas.push_back(linea);
    ocupacion.Marca(linea);
  });

  r.LimiteColumna = LimitesDe(ocupacion);
  r.ColumnaNumerica = TiposDe(r.LimiteColumna, r.lineas.size() >= 2 ? &r.lineas[1] : nullptr);
  return r;
}

}  // namespace

std::string_view TrozoColumna(const ListadoLimpio& r, std::string_view linea, int k) {
  const size_t inicio = static_cast<size_t>(r.LimiteColumna[k - 1]);
  if (inicio >= linea.size()) return {};
  return linea.substr(inicio, static_cast<size_t>(r.Ancho(k)));
}

std::string NombreLimpio(const std::string& listado) { return listado + ".txt"; }

bool EsLineaRegla(std::string_view linea) {
  if (linea.size() < 5) return false;
  const std::string_view trozo = linea.substr(2, 3);
  return trozo == "---" || trozo == "\xC4\xC4\xC4";
}

std::vector<std::string_view> LineasListado(std::string_view contenido) {
  std::vector<std::string_view> lineas;
  uf::LectorLineasBloques::DeTexto(TextoListado(contenido)).Recorre([&](std::string_view l) {
    lineas.push_back(l);
  });
  return lineas;
}

ListadoLimpio LimpiaContenido(std::string contenido, std::string listado) {
  auto dueno = std::make_shared<const std::string>(std::move(contenido));
  const std::string_view texto = *dueno;
  return Limpia({std::move(dueno), texto}, std::move(listado));
}

ListadoLimpio LimpiaListado(const std::string& listado) { return Limpia(LeeBytes(listado), listado); }

ListadoLimpio LimpiaAFichero(const std::string& listado,
                             const std::function<void(ListadoLimpio&)>& antesDeConfirmar, size_t bloque,
                             const std::function<void(std::string_view)>& cadaLinea) {
  ListadoLimpio r;
  r.fichero = NombreLimpio(listado);
  r.listado = listado;
  struct stat st;
  if (::stat(listado.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    throw uf::ErrorSistema(uf::Formatea("Cannot open file %s", uf::RutaEnTexto(listado)));
  const uint64_t desde = InicioTexto(static_cast<uint64_t>(st.st_size));
  // The title line is almost always within the first lines: this first look stops there.
  r.LineaCabecera = BuscaCabecera(uf::LectorLineasBloques(listado, bloque, desde));

  uf::EscritorAtomico escritor(r.fichero);
  // The cleaned lines go out in large blocks: kept lines and their CR LF gather in the first
  // "usado" bytes of "salida". Each line is copied there as the page mark is looked for in it,
  // and the copy only kept when the line is.
  const size_t kSalida = std::max<size_t>(bloque, 1 << 20);
  BytesCrudos salida;
  salida.Reserva(kSalida + (64 << 10), 0);
  std::memcpy(salida.data(), "\r\n", 2);  // the first cleaned line is always empty
  size_t usado = 2;
  Ocupacion ocupacion;
  Filtro filtro(r.LineaCabecera);
  std::string primera;  // the first data line
  bool hayPrimera = false;
  uf::LectorLineasBloques(listado, bloque, desde).Recorre([&](std::string_view linea) {
    if (salida.size() - usado < linea.size() + 2) {
      escritor.Escribe(std::string_view(salida.data(), usado));
      usado = 0;
      salida.Reserva(linea.size() + 2, 0);
    }
    const bool marca = CopiaYBuscaMarca(linea, kMarcaPagina, salida.data() + usado) < linea.size();
    if (!filtro.Guarda(linea, marca)) return;
    ocupacion.Marca(linea);
    if (cadaLinea) cadaLinea(linea);
    if (!hayPrimera) {
      primera.assign(linea);
      hayPrimera = true;
    }
    usado += linea.size();
    salida.data()[usado++] = '\r';
    salida.data()[usado++] = '\n';
    if (usado >= kSalida) {
      escritor.Escribe(std::string_view(salida.data(), usado));
      usado = 0;
    }
  });
  escritor.Escribe(std::string_view(salida.data(), usado));

  r.LimiteColumna = LimitesDe(ocupacion);
  const std::string_view vistaPrimera = primera;
  r.ColumnaNumerica = TiposDe(r.LimiteColumna, hayPrimera ? &vistaPrimera : nullptr);
  if (antesDeConfirmar) antesDeConfirmar(r);
  escritor.Confirma();
  return r;
}

void EscribeLimpio(const ListadoLimpio& r) {
  uf::EscritorAtomico escritor(r.fichero);
  escritor.Escribe("\r\n");  // the first cleaned line is always empty
  // Kept lines that follow each other in a CR LF listing are one stretch of its bytes, line breaks
  // included: each stretch is written in one piece.
  const char* const base = r.contenido.data();
  const size_t tam = r.contenido.size();
  auto dentro = [&](std::string_view l) {
    const auto b = reinterpret_cast<uintptr_t>(base), p = reinterpret_cast<uintptr_t>(l.data());
    return base && p >= b && p - b + l.size() <= tam;
  };
  size_t desde = 0, hasta = 0;  // the pending stretch [desde, hasta) of the listing's bytes
  bool pendiente = false;
  auto vuelca = [&] {
    if (!pendiente) return;
    const bool crlf = r.contenido.substr(hasta, 2) == "\r\n";
    escritor.Escribe(r.contenido.substr(desde, hasta - desde + (crlf ? 2 : 0)));
    if (!crlf) escritor.Escribe("\r\n");
    pendiente = false;
  };
  for (size_t i = 1; i < r.lineas.size(); ++i) {
    const std::string_view l = r.lineas[i];
    if (!dentro(l)) {
      vuelca();
      escritor.Escribe(l);
      escritor.Escribe("\r\n");
      continue;
    }
    const size_t inicio = static_cast<size_t>(l.data() - base);
    if (pendiente && inicio == hasta + 2 && r.contenido.substr(hasta, 2) == "\r\n") {
      hasta = inicio + l.size();
      continue;
    }
    vuelca();
    desde = inicio;
    hasta = inicio + l.size();
    pendiente = true;
  }
  vuelca();
  escritor.Confirma();
}

}  // namespace conv
