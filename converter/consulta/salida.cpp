#include "converter/consulta/salida.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "shared/core/codigos.h"
#include "shared/core/fichero.h"

namespace conv {

namespace {

constexpr size_t kBloque = 1 << 16;

void AnadeSylkTexto(std::string& out, std::string_view utf8) {
  out += "K\"";
  for (const char c : uf::DesdeUtf8(utf8, uf::CodePage::kCp1252)) {
    if (c == ';')
      out += ";;";
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      out += ' ';
    else
      out += c;
  }
  out += '"';
}

void AnadeCelda(std::string& out, size_t fila, int columna) {
  out += "C;Y";
  out += std::to_string(fila);
  out += ";X";
  out += std::to_string(columna + 1);
  out += ';';
}

void AnadeCsvTexto(std::string& out, std::string_view t, bool primero) {
  bool comillas = primero && t.substr(0, 2) == "ID";
  for (size_t i = 0; i < t.size() && !comillas; ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    comillas = c <= ',' && (c == ',' || c == '"' || c == '\r' || c == '\n');
  }
  if (!comillas) {
    out.append(t);
    return;
  }
  out += '"';
  for (size_t i = 0;;) {
    const size_t q = t.find('"', i);
    out.append(t.substr(i, q == std::string_view::npos ? std::string_view::npos : q + 1 - i));
    if (q == std::string_view::npos) break;
    out += '"';
    i = q + 1;
  }
  out += '"';
}

}  // namespace

void AnadeNumero(std::string& out, const Valor& v) {
  char buf[400];
  if (v.tipo == TipoValor::kEntero) {
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v.entero).ptr);
    return;
  }
  const double x = v.real;
  const double a = std::fabs(x);
  if (!std::isfinite(x)) {
    out += x > 0 ? "inf" : x < 0 ? "-inf" : "nan";
  } else if (a < 9007199254740992.0 && x == std::trunc(x) && (x != 0 || !std::signbit(x))) {
    // Whole amounts, the usual case, as the integers they are.
    out.append(buf, std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(x)).ptr);
  } else if (x == 0 || (a >= 1e-7 && a < 1e21)) {
    out.append(buf, std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed).ptr);
  } else {
    out.append(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
  }
}

std::string TextoNumero(const Valor& v) {
  std::string out;
  AnadeNumero(out, v);
  return out;
}

// The first record names the program that wrote the file. LibreOffice takes ";;" inside a text
// for one ";" with certainty only when that record is "ID;PCALCOOO32" (its own; with other names
// some of its versions leave ";;" as it stands and read '""' as one quote instead). Excel and
// Gnumeric accept any name and always read ";;" as ";", and none of the three gives a '"' inside a
// text a meaning, so with this name all of them read texts back exactly as they were written.
void EscribeSylk(Filas& consulta, const std::string& ruta) {
  uf::EscritorAtomico fichero(ruta);
  std::string out = "ID;PCALCOOO32\r\n";
  for (int c = 0; c < consulta.Columnas(); ++c) {
    AnadeCelda(out, 1, c);
    AnadeSylkTexto(out, consulta.Campos()[c]);
    out += "\r\n";
  }
  consulta.Reinicia();
  for (size_t fila = 2; consulta.Siguiente(); ++fila) {
    for (int c = 0; c < consulta.Columnas(); ++c) {
      const Valor v = consulta.Columna(c);
      if (v.tipo == TipoValor::kNulo) continue;
      AnadeCelda(out, fila, c);
      if (v.tipo == TipoValor::kTexto || (v.tipo == TipoValor::kReal && !std::isfinite(v.real))) {
        AnadeSylkTexto(out, v.tipo == TipoValor::kTexto ? v.texto : TextoNumero(v));
      } else {
        out += 'K';
        AnadeNumero(out, v);
      }
      out += "\r\n";
    }
    if (out.size() >= kBloque) {
      fichero.Escribe(out);
      out.clear();
    }
  }
  out += "E\r\n";
  fichero.Escribe(out);
  fichero.Confirma();
}

void EscribeCsv(Filas& consulta, std::ostream& salida) {
  std::string out;
  for (int c = 0; c < consulta.Columnas(); ++c) {
    if (c) out += ',';
    AnadeCsvTexto(out, consulta.Campos()[c], c == 0);
  }
  out += "\r\n";
  consulta.Reinicia();
  const int columnas = consulta.Columnas();
  while (consulta.Siguiente()) {
    for (int c = 0; c < columnas; ++c) {
      if (c) out += ',';
      const Valor v = consulta.Columna(c);
      switch (v.tipo) {
        case TipoValor::kNulo:
          break;
        case TipoValor::kEntero:
        case TipoValor::kReal:
          AnadeNumero(out, v);
          break;
        case TipoValor::kTexto:
          AnadeCsvTexto(out, v.texto, false);
          break;
      }
    }
    out += "\r\n";
    if (out.size() >= kBloque) {
      salida.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  salida.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace conv
