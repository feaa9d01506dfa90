#include "fantool/atrasos/sumas.h"

#include "fantool/core/campos.h"
#include "fantool/cotizacion/cuota.h"
#include "fantool/cotizacion/redondeo_centimos.h"
#include "fantool/cotizacion/tarifa.h"

namespace fan {

void SumasElementos::NuevaEmpresa() {
  // The current class, premium code and contract type belong to the walk, not to the company.
  for (int h = 0; h < 2; ++h) {
    for (int n = 0; n <= kMaxElemento; ++n) bases_[h][n] = deducciones_[h][n] = 0;
    cuotaIT_[h] = cuotaIMS_[h] = cuotaOtras_[h] = 0;
  }
}

void SumasElementos::CambiaCodigo(std::string_view codigo) {
  codigoPrima_.assign(codigo);
  tarifa_ = tarifas_.Busca(codigoPrima_);
  tarifaBuscada_ = true;
}

void SumasElementos::CambiaTipo(int tipo) {
  tipoContrato_ = tipo;
  if (tipo >= 0 && tipo < kTiposRecordados) {
    TiposDeContrato& r = tiposRecordados_[tipo];
    if (!r.hecho) {
      for (int h = 0; h < 2; ++h) r.tipo[h] = TipoCuota(tipo, h + 1);
      r.hecho = true;
    }
    for (int h = 0; h < 2; ++h) tipoCuota_[h] = r.tipo[h];
  } else {
    for (int h = 0; h < 2; ++h) tipoCuota_[h] = TipoCuota(tipo, h + 1);
  }
}

void SumasElementos::EdlCorta(std::string_view linea, int semestre) {
  const std::string_view clase = campo::kEdlClaseElemento.De(linea);
  if (clase == "BA")
    clase_ = Clase::kBase;
  else if (clase == "CD")
    clase_ = Clase::kDeduccion;
  const int32_t n = LeeEntero(campo::kEdlNumeroElemento.De(linea));
  const std::string_view codigo = campo::kEdlCodigoElemento.De(linea);
  int32_t digitos;
  const int64_t importe = SieteDigitos(linea, campo::kImporteElemento, digitos)
                              ? digitos
                              : LeeEntero(campo::kImporteElemento.De(linea));
  Suma(semestre, n, importe, codigo == "BA02" || codigo == "BA00");
}

// The other contributions with a caller that may show them (the window's Debug box): through
// CalculaCuota when they are to be shown.
int64_t SumasElementos::CuotaMostrada(int h, int64_t importe) const {
  return depuracion_->dialogos ? CalculaCuota(tipoContrato_, h + 1, importe, depuracion_)
                               : AplicaTipo(importe, tipoCuota_[h]);
}

}  // namespace fan
