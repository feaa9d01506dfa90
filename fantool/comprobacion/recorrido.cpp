#include "fantool/comprobacion/recorrido.h"

#include <cstdlib>
#include <optional>

#include "fantool/comprobacion/relleno.h"
#include "fantool/core/campos.h"
#include "fantool/cotizacion/cuota.h"
#include "fantool/cotizacion/redondeo_centimos.h"
#include "fantool/cotizacion/tarifa.h"
#include "shared/core/recorte.h"
#include "shared/core/redondeo.h"

namespace fan {

namespace {

// a + b formed in extended precision and stored as a double.
void Suma(double& total, double importe) {
  total = static_cast<double>(static_cast<long double>(total) + importe);
}

}  // namespace

// Carried from line to line: the company and the worker of the last RZS and DAT lines.
struct Recorrido::Actual {
  std::string codigoCnae;
  std::string codigoPrima;
  // The premium rates of codigoPrima, looked up once per change of code rather than twice per
  // base line; PrimaDe gives exactly what TarifaPrimas gives for the same code.
  std::optional<EntradaTarifa> tarifa;
  TarifasRecordadas tarifas;
  int tipoContrato = 0;
  // The rates CalculaCuota applies for kinds 8 and 9 to tipoContrato, looked up at each DAT line
  // rather than at every base line.
  int tipoCuota8 = TipoCuota(0, 8);
  int tipoCuota9 = TipoCuota(0, 9);

  void PonTipoContrato(int tipo) {
    if (tipo == tipoContrato) return;  // the rates follow from the type alone
    tipoContrato = tipo;
    tipoCuota8 = TipoCuota(tipo, 8);
    tipoCuota9 = TipoCuota(tipo, 9);
  }
  // CalculaCuota(tipoContrato, kind, base, depuracion); without dialogs to show it on, straight
  // from the rate kept.
  int64_t CuotaDe(int clase, int64_t base, const DepuracionCuota* depuracion) const {
    if (depuracion && depuracion->dialogos) return CalculaCuota(tipoContrato, clase, base, depuracion);
    return AplicaTipo(base, clase == 8 ? tipoCuota8 : tipoCuota9);
  }

  void PonCodigoPrima(std::string_view codigo) {
    if (MismoCodigo(codigo, codigoPrima)) return;  // no key is empty: the starting state is consistent
    codigoPrima = codigo;
    tarifa = tarifas.Busca(codigoPrima);
  }
  int64_t PrimaDe(int tipo, int64_t base) const {
    if (!tarifa) return 0;
    return AplicaTipo(base, tipo == 1 ? tarifa->it : tarifa->ims);
  }
};

namespace {

// A piece of one to nine decimal digits and nothing else, and its value.
inline bool SoloDigitos(std::string_view pieza, int32_t& valor) {
  if (pieza.empty() || pieza.size() > 9) return false;
  valor = 0;
  for (const char c : pieza) {
    const unsigned digito = static_cast<unsigned char>(c) - '0';
    if (digito > 9) return false;
    valor = valor * 10 + static_cast<int32_t>(digito);
  }
  return true;
}

// Positions 1-3 equal "codigo".
bool EsSegmento(std::string_view linea, const char (&codigo)[4]) {
  return linea.size() >= 3 && linea[0] == codigo[0] && linea[1] == codigo[1] && linea[2] == codigo[2];
}

void LineaEDL(std::string_view linea, const Recorrido::Actual& actual, TotalesRecorrido& t,
              const DepuracionCuota* depuracion) {
  // The amount is read twice: leniently in euros (11-15 whole euros, 16-17 cents, each part that
  // does not convert counting as 0) for the element sums and the bases by contract group, and
  // strictly as whole cents (11-17) for the contributions. Seven digits give both at once.
  int32_t digitos7;
  const bool siete = SieteDigitos(linea, campo::kImporteElemento, digitos7);
  double importe;
  if (siete) {
    // The same double as (digitos7 / 100) + (digitos7 % 100) / 100 formed in extended precision:
    // one correctly rounded quotient, checked for every value of seven digits.
    importe = static_cast<double>(digitos7) / 100.0;
  } else {
    const long double euros = LeeEnteroOCero(campo::kImporteElementoEuros.De(linea));
    const long double fraccion = LeeEnteroOCero(campo::kImporteElementoCentimos.De(linea));
    importe = static_cast<double>(euros + fraccion / 100.0L);
  }

  const int numero = LeeEntero(campo::kEdlNumeroElemento.De(linea));
  const std::string_view clase = campo::kEdlClaseElemento.De(linea);
  // Element numbers read from two characters can come out as -1..-9; the sums have no room for
  // them, so such a line adds to neither sum.
  if (numero >= 0) {
    if (clase == "BA")
      Suma(t.SumaBases[numero], importe);
    else if (clase == "CD")
      Suma(t.SumaDeducciones[numero], importe);
  }

  const std::string_view codigo = campo::kEdlCodigoElemento.De(linea);
  const bool trabajador = codigo == "BA00" || codigo == "BA02";
  const bool empresa = codigo == "BA20" || codigo == "BA22";
  if (!trabajador && !empresa) return;

  const int64_t base = siete ? digitos7 : LeeEntero(campo::kImporteElemento.De(linea));
  Suma(t.CuotaIT, CentimosAEuros(actual.PrimaDe(1, base)));
  Suma(t.CuotaIMS, CentimosAEuros(actual.PrimaDe(2, base)));
  if (trabajador) {
    Suma(t.CuotaOtras, CentimosAEuros(actual.CuotaDe(8, base, depuracion)));
    // Type 421 has a rate of its own in CalculaCuota but counts as temporary for the bases.
    switch (GrupoDe(actual.tipoContrato)) {
      case GrupoContrato::kEventual:
      case GrupoContrato::k421:
        Suma(t.BaseEventuales, importe);
        break;
      case GrupoContrato::kEventualParcial:
        Suma(t.BaseEventualesParcial, importe);
        break;
      case GrupoContrato::kFijo:
        Suma(t.BaseFijos, importe);
        break;
    }
  } else {
    Suma(t.CuotaOtrasEmpresa, CentimosAEuros(actual.CuotaDe(9, base, depuracion)));
  }
}

}  // namespace

double CentimosAEuros(int64_t centimos) {
  // Below 10^15 cents the 18-digit expansion of the quotient cuts back to exactly "centimos", so
  // Redondea2 returns the correctly rounded quotient: a plain division gives the same double.
  if (std::llabs(centimos) < 1000000000000000LL) return static_cast<double>(centimos) / 100.0;
  return uf::Redondea2(static_cast<double>(static_cast<long double>(centimos) / 100.0L));
}

Recorrido::Recorrido(TablaPresentada& tabla, uf::Separadores sep, const DepuracionCuota* depuracion)
    : tabla_(tabla), sep_(sep), depuracion_(depuracion), actual_(std::make_unique<Actual>()) {
  tabla_.Vacia();
}

Recorrido::~Recorrido() = default;

void Recorrido::Linea(std::string_view linea) {
  Actual& actual = *actual_;
  TotalesRecorrido& t = totales_;
  if (EsSegmento(linea, "EDL")) {
    LineaEDL(linea, actual, t, depuracion_);
  } else if (EsSegmento(linea, "DAT")) {
    const std::string_view ocupacion = uf::Recorta(campo::kCodigoOcupacion.De(linea), uf::kControlYEspacio);
    actual.PonCodigoPrima(ocupacion.empty() ? std::string_view(actual.codigoCnae) : ocupacion);
    actual.PonTipoContrato(LeeEntero(campo::kTipoContrato.De(linea)));
  } else if (EsSegmento(linea, "RZS")) {
    actual.codigoCnae = uf::Recorta(campo::kCodigoCnae.De(linea), uf::kControlYEspacio);
    t = TotalesRecorrido();
  } else if (const TotalPresentado* total = TotalDeLinea(linea)) {
    LineaPresentada(tabla_, total->numeroLinea, total->casilla, total->etiqueta, linea, sep_);
  }
}

const TotalPresentado* TotalDeLinea(std::string_view linea) {
  if (linea.size() < 2 || linea[0] != 'E' || linea[1] != 'D' || EsSegmento(linea, "EDL")) return nullptr;
  return BuscaTotalPresentado(campo::kEdtCodigoElemento.De(linea));
}

TotalesRecorrido RecorreLiquidacion(const FuenteLineas& fuente, TablaPresentada& tabla, uf::Separadores sep,
                                    const DepuracionCuota* depuracion) {
  Recorrido recorrido(tabla, sep, depuracion);
  fuente([&](std::string_view linea) { recorrido.Linea(linea); });
  return recorrido.Totales();
}

FuenteLineas DeLista(const ListaFAN& lista) {
  return [&lista](const std::function<void(std::string_view)>& linea) {
    for (const std::string_view l : lista) linea(l);
  };
}

}  // namespace fan
