#include "converter/consulta/xlsx.h"

#include <dlfcn.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <type_traits>

#include "converter/consulta/exportacion.h"
#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/formato.h"

namespace conv {

namespace {

// The format's limit on the characters of one cell.
constexpr size_t kCaracteresCelda = 32767;

std::string NoSePuedeCrear(const std::string& ruta) {
  return uf::Formatea("Cannot create file %s", uf::RutaEnTexto(ruta));
}

// The library, loaded the first time a workbook is written rather than when the program starts:
// with what it needs in turn (zip and crypto libraries) it would cost every run of tabulor-cli
// some milliseconds of loading, and nearly no run writes a workbook.
struct Biblioteca {
  decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
  decltype(&::workbook_close) workbook_close = nullptr;
  decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
  decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
  decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
  std::string error;  // why it could not be loaded; empty when it was
};

const Biblioteca& Xlsx() {
  static const Biblioteca b = [] {
    Biblioteca r;
    void* const h = ::dlopen(ONDRILO_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* const e = ::dlerror();
      r.error = e ? e : ONDRILO_XLSXWRITER_SONAME;
      return r;
    }
    // Never closed: the functions are used for as long as the program runs.
    auto carga = [&](auto& f, const char* nombre) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(::dlsym(h, nombre));
      if (!f && r.error.empty()) r.error = std::string(ONDRILO_XLSXWRITER_SONAME) + ": no " + nombre;
    };
    carga(r.workbook_new_opt, "workbook_new_opt");
    carga(r.workbook_close, "workbook_close");
    carga(r.workbook_add_worksheet, "workbook_add_worksheet");
    carga(r.worksheet_write_string, "worksheet_write_string");
    carga(r.worksheet_write_number, "worksheet_write_number");
    return r;
  }();
  return b;
}

struct CierraLibro {
  void operator()(lxw_workbook* w) const { Xlsx().workbook_close(w); }
};

// UTF-8 characters of "s" (bytes that do not start a sequence).
size_t Caracteres(std::string_view s) {
  return static_cast<size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The place of a cell as a spreadsheet shows it ("Hoja2!C7").
std::string Celda(size_t hoja, size_t fila, int columna) {
  std::string letras;
  for (int c = columna + 1; c > 0; c = (c - 1) / 26)
    letras.insert(letras.begin(), static_cast<char>('A' + (c - 1) % 26));
  return "Hoja" + std::to_string(hoja) + "!" + letras + std::to_string(fila + 1);
}

// A stream buffer that hands what it gets to an atomic writer, block by block.
class HaciaEscritor : public std::streambuf {
 public:
  explicit HaciaEscritor(uf::EscritorAtomico& e) : e_(e) { setp(buf_, buf_ + sizeof buf_); }

 protected:
  int_type overflow(int_type c) override {
    Vuelca();
    if (c != traits_type::eof()) {
      *pptr() = static_cast<char>(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    Vuelca();
    return 0;
  }

 private:
  void Vuelca() {
    e_.Escribe(std::string_view(pbase(), static_cast<size_t>(pptr() - pbase())));
    setp(buf_, buf_ + sizeof buf_);
  }
  uf::EscritorAtomico& e_;
  char buf_[1 << 16];
};

}  // namespace

size_t EscribeXlsx(Filas& consulta, const std::string& ruta, size_t filasHoja) {
  const Biblioteca& x = Xlsx();
  if (!x.error.empty()) throw uf::ErrorSistema(NoSePuedeCrear(ruta) + " (" + x.error + ")");
  filasHoja = std::max<size_t>(filasHoja, 2);
  uf::TemporalConNombre temporal(ruta);
  lxw_workbook_options opciones{};
  opciones.constant_memory = LXW_TRUE;
  std::unique_ptr<lxw_workbook, CierraLibro> libro(x.workbook_new_opt(temporal.Nombre().c_str(), &opciones));
  if (!libro) throw uf::ErrorSistema(NoSePuedeCrear(ruta));

  const int columnas = consulta.Columnas();
  size_t hojas = 0;
  lxw_worksheet* hoja = nullptr;
  size_t fila = 0;  // next row of the current sheet, 0-based
  auto compruebaTexto = [&](std::string_view t, int c) {
    if (t.size() > kCaracteresCelda && Caracteres(t) > kCaracteresCelda)
      throw uf::ErrorSistema("The text of cell " + Celda(hojas, fila, c) + " exceeds 32767 characters");
  };
  auto escribe = [&](lxw_error e) {
    if (e != LXW_NO_ERROR) throw uf::ErrorSistema(NoSePuedeCrear(ruta));
  };
  auto nuevaHoja = [&] {
    ++hojas;
    const std::string nombre = "Hoja" + std::to_string(hojas);
    hoja = x.workbook_add_worksheet(libro.get(), nombre.c_str());
    if (!hoja) throw uf::ErrorSistema(NoSePuedeCrear(ruta));
    fila = 0;
    for (int c = 0; c < columnas; ++c) {
      const std::string& campo = consulta.Campos()[static_cast<size_t>(c)];
      compruebaTexto(campo, c);
      escribe(x.worksheet_write_string(hoja, 0, static_cast<lxw_col_t>(c), campo.c_str(), nullptr));
    }
    fila = 1;
  };

  std::string texto;  // a value's text, NUL-terminated for the library
  consulta.Reinicia();
  nuevaHoja();
  while (consulta.Siguiente()) {
    if (fila >= filasHoja) nuevaHoja();
    const auto f = static_cast<lxw_row_t>(fila);
    for (int c = 0; c < columnas; ++c) {
      const Valor v = consulta.Columna(c);
      const auto col = static_cast<lxw_col_t>(c);
      switch (v.tipo) {
        case TipoValor::kNulo:
          break;
        case TipoValor::kEntero:
          escribe(x.worksheet_write_number(hoja, f, col, static_cast<double>(v.entero), nullptr));
          break;
        case TipoValor::kReal:
          if (std::isfinite(v.real)) {
            escribe(x.worksheet_write_number(hoja, f, col, v.real, nullptr));
            break;
          }
          texto = TextoNumero(v);
          escribe(x.worksheet_write_string(hoja, f, col, texto.c_str(), nullptr));
          break;
        case TipoValor::kTexto:
          compruebaTexto(v.texto, c);
          // The library takes C strings: a NUL inside the text would cut it short.
          texto.assign(v.texto.data(), v.texto.size());
          std::replace(texto.begin(), texto.end(), '\0', ' ');
          escribe(x.worksheet_write_string(hoja, f, col, texto.c_str(), nullptr));
          break;
      }
    }
    ++fila;
  }
  if (x.workbook_close(libro.release()) != LXW_NO_ERROR) throw uf::ErrorSistema(NoSePuedeCrear(ruta));
  temporal.Confirma();
  return hojas;
}

FormatoExportacion FormatoDeNombre(const std::string& ruta, FormatoExportacion otro) {
  const std::string nombre = ruta.substr(uf::CarpetaDe(ruta).size());
  const size_t punto = nombre.rfind('.');
  if (punto == std::string::npos) return otro;
  std::string ext = nombre.substr(punto + 1);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext == "xls") return FormatoExportacion::kSylk;
  if (ext == "xlsx") return FormatoExportacion::kXlsx;
  if (ext == "csv") return FormatoExportacion::kCsv;
  return otro;
}

ResultadoExportacion Exporta(Filas& consulta, const std::string& ruta, FormatoExportacion formato) {
  ResultadoExportacion r;
  switch (formato) {
    case FormatoExportacion::kSylk:
      EscribeSylk(consulta, ruta);
      break;
    case FormatoExportacion::kXlsx:
      r.hojas = EscribeXlsx(consulta, ruta);
      break;
    case FormatoExportacion::kCsv: {
      uf::EscritorAtomico fichero(ruta);
      HaciaEscritor puente(fichero);
      std::ostream salida(&puente);
      EscribeCsv(consulta, salida);
      salida.flush();
      fichero.Confirma();
      break;
    }
  }
  return r;
}

}  // namespace conv
