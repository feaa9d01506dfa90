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

}  // namespace

void EscribeImporte(std::string& linea, size_t desde, int64_t valor, std::string_view codigo) {
  if (!(valor >= 0 && valor <= kMaxPositivo) && !(valor < 0 && valor >= -kMaxNegativo))
    throw uf::ErrorSistema("El importe " + std::to_string(valor) + " del total " + std::string(codigo) +
                           " no cabe en su campo de 11 posiciones.\r\nNo se ha generado ning\xFAn fichero.");
  // Zeros in front, and "-" in the first place of a negative.
  char texto[kAncho];
  const uint64_t u = valor < 0 ? static_cast<uint64_t>(-valor) : static_cast<uint64_t>(valor);
  if (valor < 0) {
    texto[0] = '-';
    CifrasEn(texto + 1, u, kAncho - 1);
  } else {
    CifrasEn(texto, u, kAncho);
  }
  // Every line of a total is long enough to hold its field; a short one gets it at its end.
  if (desde >= 1 && desde - 1 + kAncho <= linea.size())
    std::memcpy(linea.data() + desde - 1, texto, kAncho);
  else
    Reemplaza(linea, desde, kAncho, std::string_view(texto, kAncho));
}

int TotalesEmpresa::Indice(std::string_view codigo) {
  if (codigo.size() != 4 || codigo[2] < '0' || codigo[2] > '9' || codigo[3] < '0' || codigo[3] > '9')
    return -1;
  const int numero = (codigo[2] - '0') * 10 + (codigo[3] - '0');
  const std::string_view clase = codigo.substr(0, 2);
  if (clase == "BA") return numero;
  if (clase == "CD") return 100 + numero;
  if (clase == "CA") return 200 + numero;
  if (clase == "TT") return 300 + numero;
  return -1;
}

void TotalesEmpresa::NuevaEmpresa() { totales_.fill(Par{}); }

void TotalesEmpresa::Base(std::string_view codigo, Par& base) const {
  for (int h = 1; h <= 2; ++h) {
    auto SB = [&](int n) { return sumas_.Base(n, h); };
    int64_t& b = base[h - 1];
    if (codigo == "BA01")
      b = SB(0) + SB(1);
    else if (codigo == "BA02")
      b = SB(0) + SB(2);
    else if (codigo == "BA09")
      b = SB(9);
    else if (codigo == "BA10")
      b = SB(10);
    else if (codigo == "BA11")
      b = SB(11);
    else if (codigo == "BA21")
      b = SB(20) + SB(21);
    else if (codigo == "BA22")
      b = SB(20) + SB(22);
    else if (codigo == "BA41")
      b = SB(42);  // the base of BA41 is kept under element 42
  }
}

bool TotalesEmpresa::Deduccion(std::string_view codigo, Par& cuota) const {
  static constexpr std::string_view kCodigos[] = {"CD01", "CD03", "CD06", "CD07", "CD09", "CD10",
                                                  "CD11", "CD13", "CD16", "CD17", "CD20", "CD21"};
  for (std::string_view c : kCodigos) {
    if (codigo != c) continue;
    const int n = (c[2] - '0') * 10 + (c[3] - '0');
    for (int h = 1; h <= 2; ++h) cuota[h - 1] = sumas_.Deduccion(n, h);
    return true;
  }
  return false;
}

void TotalesEmpresa::Cotizacion(std::string_view linea, std::string_view codigo, Par& base, Par& cuota,
                                bool& guarda) {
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
    auto PorTipo = [&](std::string_view total) {
      b = T(total, h);
      c = Aplica(b, tipoActual_, codigo);
    };
    if (codigo == "CA01") {
      PorTipo("BA01");
    } else if (codigo == "CA02") {
      PorTipo("BA21");
    } else if (codigo == "CA22") {
      c = T("CD01", h) + T("CD06", h) + T("CD17", h);
    } else if (codigo == "CA30") {
      c = sumas_.CuotaIT(h) + sumas_.CuotaIMS(h);
    } else if (codigo == "CA31") {
      c = sumas_.CuotaIT(h);
      guarda = false;
    } else if (codigo == "CA32") {
      c = sumas_.CuotaIMS(h);
      guarda = false;
    } else if (codigo == "CA50") {
      b = T("BA02", h);
      c = sumas_.CuotaOtras(h);
    } else if (codigo == "CA57") {
      PorTipo("BA22");
    } else if (codigo == "CA60") {
      c = T("CD07", h) + T("CD09", h) + T("CD10", h) + T("CD11", h) + T("CD13", h) + T("CD16", h) +
          T("CD20", h) + T("CD21", h);
    }
  }
}

void TotalesEmpresa::Total(std::string_view codigo, Par& cuota, bool& guarda) const {
  guarda = true;
  for (int h = 1; h <= 2; ++h) {
    int64_t& c = cuota[h - 1];
    if (codigo == "TT10") {
      c = T("CA01", h) + T("CA02", h) - T("CA22", h);
    } else if (codigo == "TT20") {
      c = T("CA30", h) - T("CD03", h);
    } else if (codigo == "TT30") {
      c = T("CA50", h) + T("CA57", h) - T("CA60", h);
    } else if (codigo == "TT91" || codigo == "TT92") {
      c = T("TT10", h) + T("TT20", h) + T("TT30", h);
      guarda = false;
    }
  }
}

bool TotalesEmpresa::Edt(std::string_view linea, std::string& copia1, std::string& copia2) {
  LeeEntero(campo::kEdtNumeroElemento.De(linea));  // must be a number, though the code alone decides
  const std::string_view codigo = campo::kEdtCodigoElemento.De(linea);
  const std::string_view clase = campo::kEdtClaseElemento.De(linea);

  // A code missing from its class's table gets no base or amount of its own: zero.
  Par base{}, cuota{};
  bool escribeBase = false, escribeCuota = false, guarda = true;
  if (clase == "BA") {
    Base(codigo, base);
    escribeBase = true;
  } else if (clase == "CD") {
    Deduccion(codigo, cuota);
    escribeCuota = true;
  } else if (clase == "CA") {
    Cotizacion(linea, codigo, base, cuota, guarda);
    escribeBase = escribeCuota = true;
  } else if (clase == "TT") {
    Total(codigo, cuota, guarda);
    escribeCuota = true;
  } else {
    return false;
  }

  const int indice = Indice(codigo);
  if (guarda && indice >= 0) totales_[indice] = clase == "BA" ? base : cuota;
  // Totals keep their sign for the lines after them; the TT lines show only the magnitude.
  if (clase == "TT")
    for (int64_t& c : cuota) c = c < 0 ? -c : c;

  copia1.assign(linea);
  copia2.assign(linea);
  std::string* copias[2] = {&copia1, &copia2};
  for (int h = 0; h < 2; ++h) {
    if (escribeBase) EscribeImporte(*copias[h], kPosBase, base[h], codigo);
    if (escribeCuota) EscribeImporte(*copias[h], kPosCuota, cuota[h], codigo);
  }
  return true;
}

}  // namespace fan
