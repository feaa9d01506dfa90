#include "fantool/atrasos/totales.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "fantool/core/campos.h"
#include "fantool/cotizacion/redondeo_centimos.h"
#include "shared/core/error.h"
#include "shared/core/redondeo.h"

namespace fan {
namespace {

constexpr size_t kPosBase = campo::kBaseTotal.desde;
constexpr size_t kPosCuota = campo::kCuotaTotal.desde;
constexpr size_t kAncho = campo::kBaseTotal.Longitud();
static_assert(campo::kCuotaTotal.Longitud() == kAncho);
constexpr int64_t kMaxPositivo = 99'999'999'999;  // 11 digits
constexpr int64_t kMaxNegativo = 9'999'999'999;   // "-" and 10 digits

// base x rate in whole cents, halves away from zero.
int64_t Aplica(int64_t base, double tipo, std::string_view codigo) {
  const double producto = static_cast<double>(base) * tipo;
  // Far beyond what the field can hold; kept out of the conversion, which could not represent it.
  if (!(std::fabs(producto) < 9e18))
    throw uf::ErrorSistema("El total " + std::string(codigo) +
                           " no cabe en su campo de 11 posiciones.\r\nNo se ha generado ning\xFAn fichero.");
  return RedondeaCentimos(producto);
}

void CompruebaImporte(int64_t valor, std::string_view codigo) {
  if (!(valor >= 0 && valor <= kMaxPositivo) && !(valor < 0 && valor >= -kMaxNegativo))
    throw uf::ErrorSistema("El importe " + std::to_string(valor) + " del total " + std::string(codigo) +
                           " no cabe en su campo de 11 posiciones.\r\nNo se ha generado ning\xFAn fichero.");
}

// The 11 characters of a value that fits: zeros in front, and "-" in the first place of a negative.
void CifrasImporte(char* texto, int64_t valor) {
  const uint64_t u = valor < 0 ? static_cast<uint64_t>(-valor) : static_cast<uint64_t>(valor);
  if (valor < 0) {
    texto[0] = '-';
    CifrasEn(texto + 1, u, kAncho - 1);
  } else {
    CifrasEn(texto, u, kAncho);
  }
}

}  // namespace

void EscribeImporte(std::string& linea, size_t desde, int64_t valor, std::string_view codigo) {
  CompruebaImporte(valor, codigo);
  char texto[kAncho];
  CifrasImporte(texto, valor);
  // Every line of a total is long enough to hold its field; a short one gets it at its end.
  if (desde >= 1 && desde - 1 + kAncho <= linea.size())
    std::memcpy(linea.data() + desde - 1, texto, kAncho);
  else
    Reemplaza(linea, desde, kAncho, std::string_view(texto, kAncho));
}

void TotalesEmpresa::NuevaEmpresa() {
  for (int i = 0; i < nGuardados_; ++i) {
    totales_[guardados_[i]] = Par{};
    guardado_[guardados_[i]] = false;
  }
  nGuardados_ = 0;
}

void TotalesEmpresa::Base(int indice, Par& base) const {
  // The elements summed for each code (the base of BA41 is kept under element 42); any other code
  // leaves the bases at zero.
  int a = -1, b = -1;
  switch (indice) {
    case I("BA01"):
      a = 0, b = 1;
      break;
    case I("BA02"):
      a = 0, b = 2;
      break;
    case I("BA09"):
      a = 9;
      break;
    case I("BA10"):
      a = 10;
      break;
    case I("BA11"):
      a = 11;
      break;
    case I("BA21"):
      a = 20, b = 21;
      break;
    case I("BA22"):
      a = 20, b = 22;
      break;
    case I("BA41"):
      a = 42;
      break;
    default:
      return;
  }
  for (int h = 1; h <= 2; ++h) base[h - 1] = sumas_.Base(a, h) + (b < 0 ? 0 : sumas_.Base(b, h));
}

void TotalesEmpresa::Deduccion(int indice, Par& cuota) const {
  switch (indice) {
    case I("CD01"):
    case I("CD03"):
    case I("CD06"):
    case I("CD07"):
    case I("CD09"):
    case I("CD10"):
    case I("CD11"):
    case I("CD13"):
    case I("CD16"):
    case I("CD17"):
    case I("CD20"):
    case I("CD21"):
      for (int h = 1; h <= 2; ++h) cuota[h - 1] = sumas_.Deduccion(indice - I("CD00"), h);
      break;
    default:
      break;
  }
}

void TotalesEmpresa::Cotizacion(std::string_view linea, int indice, std::string_view codigo, Par& base,
                                Par& cuota, bool& guarda) {
  const std::string_view marca = campo::kClaseTipo.De(linea);
  if (marca == "T") {
    const long double entero = LeeEntero(campo::kTipoEntero.De(linea));
    const long double decimales = LeeEntero(campo::kTipoDecimales.De(linea));
    tipoActual_ = static_cast<double>((entero + decimales / 100000.0L) / 100.0L);
  } else if (marca == "F") {
    tipoActual_ = static_cast<double>(LeeEntero(campo::kTipoDecimales.De(linea)) / 100000.0L);
  }

  guarda = true;
  for (int h = 1; h <= 2; ++h) {
    int64_t& b = base[h - 1];
    int64_t& c = cuota[h - 1];
    auto PorTipo = [&](Codigo total) {
      b = T(total, h);
      c = Aplica(b, tipoActual_, codigo);
    };
    switch (indice) {
      case I("CA01"):
        PorTipo("BA01");
        break;
      case I("CA02"):
        PorTipo("BA21");
        break;
      case I("CA22"):
        c = T("CD01", h) + T("CD06", h) + T("CD17", h);
        break;
      case I("CA30"):
        c = sumas_.CuotaIT(h) + sumas_.CuotaIMS(h);
        break;
      case I("CA31"):
        c = sumas_.CuotaIT(h);
        guarda = false;
        break;
      case I("CA32"):
        c = sumas_.CuotaIMS(h);
        guarda = false;
        break;
      case I("CA50"):
        b = T("BA02", h);
        c = sumas_.CuotaOtras(h);
        break;
      case I("CA57"):
        PorTipo("BA22");
        break;
      case I("CA60"):
        c = T("CD07", h) + T("CD09", h) + T("CD10", h) + T("CD11", h) + T("CD13", h) + T("CD16", h) +
            T("CD20", h) + T("CD21", h);
        break;
      default:
        break;
    }
  }
}

void TotalesEmpresa::Total(int indice, Par& cuota, bool& guarda) const {
  guarda = true;
  for (int h = 1; h <= 2; ++h) {
    int64_t& c = cuota[h - 1];
    switch (indice) {
      case I("TT10"):
        c = T("CA01", h) + T("CA02", h) - T("CA22", h);
        break;
      case I("TT20"):
        c = T("CA30", h) - T("CD03", h);
        break;
      case I("TT30"):
        c = T("CA50", h) + T("CA57", h) - T("CA60", h);
        break;
      case I("TT91"):
      case I("TT92"):
        c = T("TT10", h) + T("TT20", h) + T("TT30", h);
        guarda = false;
        break;
      default:
        break;
    }
  }
}

bool TotalesEmpresa::Calcula(std::string_view linea, Importes& importes) {
  LeeEntero(campo::kEdtNumeroElemento.De(linea));  // must be a number, though the code alone decides
  const std::string_view codigo = campo::kEdtCodigoElemento.De(linea);
  const std::string_view clase = campo::kEdtClaseElemento.De(linea);
  const int indice = Indice(codigo);

  // A code missing from its class's table gets no base or amount of its own: zero.
  Par& base = importes.base;
  Par& cuota = importes.cuota;
  base = cuota = Par{};
  importes.codigo = codigo;
  importes.escribeBase = importes.escribeCuota = false;
  bool guarda = true;
  if (clase == "BA") {
    Base(indice, base);
    importes.escribeBase = true;
  } else if (clase == "CD") {
    Deduccion(indice, cuota);
    importes.escribeCuota = true;
  } else if (clase == "CA") {
    Cotizacion(linea, indice, codigo, base, cuota, guarda);
    importes.escribeBase = importes.escribeCuota = true;
  } else if (clase == "TT") {
    Total(indice, cuota, guarda);
    importes.escribeCuota = true;
  } else {
    return false;
  }

  if (guarda && indice >= 0) {
    totales_[indice] = clase == "BA" ? base : cuota;
    if (!guardado_[indice]) {
      guardado_[indice] = true;
      guardados_[nGuardados_++] = static_cast<int16_t>(indice);
    }
  }
  // Totals keep their sign for the lines after them; the TT lines show only the magnitude.
  if (clase == "TT")
    for (int64_t& c : cuota) c = c < 0 ? -c : c;

  // In the order the copies are written, so that the error names the amount met first.
  for (int h = 0; h < 2; ++h) {
    if (importes.escribeBase) CompruebaImporte(base[h], codigo);
    if (importes.escribeCuota) CompruebaImporte(cuota[h], codigo);
  }
  return true;
}

void TotalesEmpresa::Escribe(const Importes& importes, int h, std::string& copia) {
  if (importes.escribeBase) EscribeImporte(copia, kPosBase, importes.base[h], importes.codigo);
  if (importes.escribeCuota) EscribeImporte(copia, kPosCuota, importes.cuota[h], importes.codigo);
}

void TotalesEmpresa::Escribe(const Importes& importes, int h, char* copia) {
  static_assert(kPosBase - 1 + kAncho <= kLargoCompleto && kPosCuota - 1 + kAncho <= kLargoCompleto);
  if (importes.escribeBase) CifrasImporte(copia + kPosBase - 1, importes.base[h]);
  if (importes.escribeCuota) CifrasImporte(copia + kPosCuota - 1, importes.cuota[h]);
}

}  // namespace fan
