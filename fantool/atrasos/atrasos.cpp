#include "fantool/atrasos/atrasos.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "fantool/atrasos/divide.h"
#include "fantool/core/campos.h"
#include "fantool/core/liquidacion.h"
#include "shared/core/codigos.h"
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
class SalidaFichero : public SalidaFAN {
 public:
  explicit SalidaFichero(const std::string& ruta) : escritor_(ruta) { buffer_.reserve(kBuffer + 4096); }
  void Linea(std::string_view linea) override {
    buffer_ += linea;
    buffer_ += "\r\n";
    if (buffer_.size() >= kBuffer) Vacia();
  }
  // Both files or neither: see EscritorAtomico::ConfirmaJuntos.
  static void ConfirmaJuntos(SalidaFichero& a, SalidaFichero& b) {
    a.Vacia();
    b.Vacia();
    uf::EscritorAtomico::ConfirmaJuntos({&a.escritor_, &b.escritor_});
  }

 private:
  static constexpr size_t kBuffer = 1 << 18;
  void Vacia() {
    escritor_.Escribe(buffer_);
    buffer_.clear();
  }
  uf::EscritorAtomico escritor_;
  std::string buffer_;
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

ResultadoAtrasos Variante(const ListaFAN& lista, const std::string& ruta, const char* cierre,
                          const DepuracionCuota* depuracion) {
  ResultadoAtrasos r;
  if (!HayDosSemestres(lista)) return r;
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
  DivideAtrasos(lista, r.fichero1, r.fichero2, depuracion);
  r.estado = EstadoAtrasos::kDividido;
  r.texto = cierre;
  return r;
}

}  // namespace

bool HayDosSemestres(const ListaFAN& lista) {
  bool primero = false, segundo = false;
  bool trabajador = false;
  for (std::string_view linea : lista) {
    const std::string_view segmento = Segmento(linea);
    if (segmento == "TRA") {
      trabajador = true;
    } else if (segmento == "DAT" && trabajador) {
      const int32_t mes = LeeEntero(Campo(linea, 7, 2));
      if (mes >= 1 && mes <= 6) primero = true;
      if (mes >= 7 && mes <= 12) segundo = true;
    }
  }
  return primero && segundo;
}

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

bool DivideAtrasos(const ListaFAN& lista, const std::string& fichero1, const std::string& fichero2,
                   const DepuracionCuota* depuracion) {
  SalidaFichero salida1(fichero1);
  SalidaFichero salida2(fichero2);
  DivideAtrasos(lista, salida1, salida2, depuracion);
  SalidaFichero::ConfirmaJuntos(salida1, salida2);
  return true;
}

ResultadoAtrasos AtrasosPartidos2008(const ListaFAN& lista, const std::string& ruta,
                                     const DepuracionCuota* depuracion) {
  return Variante(lista, ruta, kCierre2008, depuracion);
}

ResultadoAtrasos AtrasosPartidos2011(const ListaFAN& lista, const std::string& ruta,
                                     const DepuracionCuota* depuracion) {
  return Variante(lista, ruta, kCierre2011, depuracion);
}

ResultadoAtrasos AtrasosPartidos(const ListaFAN& lista, const std::string& ruta,
                                 const DepuracionCuota* depuracion) {
  const std::string tipo = LeeTipoLiquidacion(lista);
  if (tipo != "L03" && tipo != "L02") return {EstadoAtrasos::kTipoIncorrecto, kTextoTipo, {}, {}};
  const std::string anio = LeeAnioLiquidacion(lista);
  if (anio == "2008") return AtrasosPartidos2008(lista, ruta, depuracion);
  if (anio == "2011") return AtrasosPartidos2011(lista, ruta, depuracion);
  return {EstadoAtrasos::kAnioIncorrecto, kTextoAnio, {}, {}};
}

std::string InformeAtrasos(const ResultadoAtrasos& resultado) {
  return resultado.texto + "\r\n" + uf::DesdeUtf8(resultado.fichero1, uf::CodePage::kCp1252) + "\r\n" +
         uf::DesdeUtf8(resultado.fichero2, uf::CodePage::kCp1252);
}

}  // namespace fan
