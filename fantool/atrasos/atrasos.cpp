#include "fantool/atrasos/atrasos.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <type_traits>
#include <vector>

#include "fantool/atrasos/divide.h"
#include "fantool/core/campos.h"
#include "fantool/core/liquidacion.h"
#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"

namespace fan {
namespace {

const char kTextoTipo[] =
    "La liquidaci\xF3n debe de ser del tipo L03 \xF3 del tipo L02\r\n"
    "para poder analizar los atrasos del 2011.";
const char kTextoAnio[] =
    "Esta liquidaci\xF3n de atrasos\r\n"
    "no es ni del a\xF1o 2008 ni del a\xF1o 2011.";
const char kCierre2008[] =
    "En esta liquidacion\r\n"
    "conviven los periodos de\r\n"
    " ene-jun 2008\r\n"
    " jul-dic 2008\r\n"
    "Se han generado dos ficheros FAN:";
const char kCierre2011[] =
    "En esta liquidacion\r\n"
    "conviven los periodos de\r\n"
    " ene-jun 2011\r\n"
    " jul-dic 2011\r\n"
    "Se han generado dos ficheros FAN:";

// Lines go to the file through a buffer of our own: one write call per 256 KB, not per line.
class SalidaFichero : public SalidaBytes {
 public:
  explicit SalidaFichero(const std::string& ruta) : SalidaBytes(1 << 18), escritor_(ruta) {}
  // Both files or neither: see EscritorAtomico::ConfirmaJuntos.
  static void ConfirmaJuntos(SalidaFichero& a, SalidaFichero& b) {
    a.Vacia();
    b.Vacia();
    uf::EscritorAtomico::ConfirmaJuntos({&a.escritor_, &b.escritor_});
  }

 private:
  void Escribe(std::string_view bytes) override { escritor_.Escribe(bytes); }
  uf::EscritorAtomico escritor_;
};

bool MismoFichero(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// Start of each UTF-8 character of "ruta", from the last one back, at most "cuantos" of them.
std::vector<size_t> UltimosCaracteres(const std::string& ruta, size_t cuantos) {
  std::vector<size_t> inicios;
  for (size_t i = ruta.size(); i > 0 && inicios.size() < cuantos; --i) {
    const auto c = static_cast<unsigned char>(ruta[i - 1]);
    if ((c & 0xC0) != 0x80) inicios.push_back(i - 1);
  }
  return inicios;
}

// Whether the DAT lines after the first TRA line fall in both half-years, fed line by line. Every
// line must be seen: a month that does not convert is an error wherever it stands. "Desde" takes
// over from a split that stopped at an error, with what it saw of the lines before.
class Semestres {
 public:
  void Desde(const Division::Semestres& vistos) {
    trabajador_ = vistos.trabajador;
    primero_ = vistos.primero;
    segundo_ = vistos.segundo;
  }
  void Linea(std::string_view linea) {
    const std::string_view segmento = Segmento(linea);
    if (segmento == "TRA") {
      trabajador_ = true;
    } else if (segmento == "DAT" && trabajador_) {
      const int32_t mes = LeeEntero(campo::kMesDatos.De(linea));
      if (mes >= 1 && mes <= 6) primero_ = true;
      if (mes >= 7 && mes <= 12) segundo_ = true;
    }
  }
  bool Ambos() const { return primero_ && segundo_; }

 private:
  bool primero_ = false, segundo_ = false, trabajador_ = false;
};

template <class Fuente>
bool DosSemestres(const Fuente& fuente) {
  Semestres semestres;
  fuente.Recorre([&](std::string_view linea, uint64_t) { semestres.Linea(linea); });
  return semestres.Ambos();
}

// The half-year check and the split in one pass, for a file read as it goes; the outcome is that
// of the check followed by the split. A month that does not convert is reported wherever it
// stands, even after an error of the split; with one half-year nothing is written and no error of
// the split (a file that cannot be created included) is reported. False for one half-year.
bool DivideSiHayDosSemestres(const FicheroFAN& fichero, const std::string& fichero1,
                             const std::string& fichero2, const DepuracionCuota* depuracion) {
  std::optional<SalidaFichero> salida1, salida2;
  std::optional<Division> division;
  std::exception_ptr error;
  try {
    salida1.emplace(fichero1);
    salida2.emplace(fichero2);
    division.emplace(*salida1, *salida2, depuracion);
  } catch (const uf::ErrorSistema&) {
    error = std::current_exception();
  }
  // The split reads every month the check needs; from an error of the split on, the check goes on
  // alone, from the line that failed and with what the split had seen before it.
  Semestres semestres;
  fichero.Recorre([&](std::string_view linea, uint64_t) {
    if (!error) {
      try {
        division->Linea(linea);
        return;
      } catch (const uf::ErrorSistema&) {
        error = std::current_exception();
        semestres.Desde(division->Vistos());
      }
    }
    semestres.Linea(linea);
  });
  if (!error) semestres.Desde(division->Vistos());
  if (!semestres.Ambos()) return false;  // the temporary files go with their writers
  if (error) std::rethrow_exception(error);
  SalidaFichero::ConfirmaJuntos(*salida1, *salida2);
  return true;
}

template <class Fuente>
void Divide(const Fuente& fuente, const std::string& fichero1, const std::string& fichero2,
            const DepuracionCuota* depuracion) {
  SalidaFichero salida1(fichero1);
  SalidaFichero salida2(fichero2);
  Division division(salida1, salida2, depuracion);
  fuente.Recorre([&](std::string_view linea, uint64_t) { division.Linea(linea); });
  SalidaFichero::ConfirmaJuntos(salida1, salida2);
}

template <class Fuente>
ResultadoAtrasos Variante(const Fuente& fuente, const std::string& ruta, const char* cierre,
                          const DepuracionCuota* depuracion) {
  ResultadoAtrasos r;
  if constexpr (std::is_same_v<Fuente, FicheroFAN>) {
    // A file is read once when its results may be written.
    auto [fichero1, fichero2] = NombresAtrasos(ruta);
    if (!MismoFichero(fichero1, ruta) && !MismoFichero(fichero2, ruta)) {
      if (!DivideSiHayDosSemestres(fuente, fichero1, fichero2, depuracion)) return r;
      r.fichero1 = std::move(fichero1);
      r.fichero2 = std::move(fichero2);
      r.estado = EstadoAtrasos::kDividido;
      r.texto = cierre;
      return r;
    }
  }
  if (!DosSemestres(fuente)) return r;
  auto [fichero1, fichero2] = NombresAtrasos(ruta);
  r.fichero1 = std::move(fichero1);
  r.fichero2 = std::move(fichero2);
  for (const std::string* f : {&r.fichero1, &r.fichero2}) {
    if (MismoFichero(*f, ruta)) {
      r.estado = EstadoAtrasos::kSobrescribe;
      r.texto = "El fichero de resultado\r\n" + uf::DesdeUtf8(*f, uf::CodePage::kCp1252) +
                "\r\nes el fichero original, que quedar\xED"
                "a sustituido.\r\nNo se ha generado ning\xFAn fichero.";
      return r;
    }
  }
  Divide(fuente, r.fichero1, r.fichero2, depuracion);
  r.estado = EstadoAtrasos::kDividido;
  r.texto = cierre;
  return r;
}

template <class Fuente>
ResultadoAtrasos Atrasos(const Fuente& fuente, const std::string& tipo, const std::string& anio,
                         const std::string& ruta, const DepuracionCuota* depuracion) {
  if (tipo != "L03" && tipo != "L02") return {EstadoAtrasos::kTipoIncorrecto, kTextoTipo, {}, {}};
  if (anio == "2008") return Variante(fuente, ruta, kCierre2008, depuracion);
  if (anio == "2011") return Variante(fuente, ruta, kCierre2011, depuracion);
  return {EstadoAtrasos::kAnioIncorrecto, kTextoAnio, {}, {}};
}

}  // namespace

bool HayDosSemestres(const ListaFAN& lista) { return DosSemestres(FuenteLista(lista)); }

std::pair<std::string, std::string> NombresAtrasos(const std::string& ruta) {
  const size_t nombre = ruta.rfind('/') == std::string::npos ? 0 : ruta.rfind('/') + 1;
  const std::vector<size_t> inicios = UltimosCaracteres(ruta, 12);
  if (inicios.size() == 12 && inicios[11] >= nombre) {
    const std::string antes = ruta.substr(0, inicios[11]);
    const std::string despues = ruta.substr(inicios[9]);
    return {antes + "98" + despues, antes + "99" + despues};
  }
  // A short file name: the characters counted from the end would reach into the folder.
  const std::string carpeta = ruta.substr(0, nombre);
  const std::string resto = ruta.substr(nombre);
  return {carpeta + "98" + resto, carpeta + "99" + resto};
}

ResultadoAtrasos AtrasosPartidos(const ListaFAN& lista, const std::string& ruta,
                                 const DepuracionCuota* depuracion) {
  return Atrasos(FuenteLista(lista), LeeTipoLiquidacion(lista), LeeAnioLiquidacion(lista), ruta, depuracion);
}

ResultadoAtrasos AtrasosPartidos(const FicheroFAN& fichero, const DepuracionCuota* depuracion) {
  return Atrasos(fichero, LeeTipoLiquidacion(fichero), LeeAnioLiquidacion(fichero), fichero.Ruta(),
                 depuracion);
}

std::string InformeAtrasos(const ResultadoAtrasos& resultado) {
  return resultado.texto + "\r\n" + uf::DesdeUtf8(resultado.fichero1, uf::CodePage::kCp1252) + "\r\n" +
         uf::DesdeUtf8(resultado.fichero2, uf::CodePage::kCp1252);
}

}  // namespace fan
