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

void SumasElementos::Dat(std::string_view linea, std::string_view codigoEmpresa) {
  static_assert(campo::kCodigoOcupacion.Longitud() == 1, "a blank occupation is a space or nothing");
  const std::string_view ocupacion =
      campo::kCodigoOcupacion.De(linea) == " " ? std::string_view() : campo::kCodigoOcupacion.De(linea);
  const std::string_view codigo = ocupacion.empty() ? codigoEmpresa : ocupacion;
  // Workers of a company mostly share the code: the table is searched only when it changes.
  if (!tarifaBuscada_ || !MismoCodigo(codigo, codigoPrima_)) {
    codigoPrima_.assign(codigo);
    tarifa_ = tarifas_.Busca(codigoPrima_);
    tarifaBuscada_ = true;
  }
  const int tipo = LeeEnteroDe<campo::kTipoContrato>(linea);
  if (tipo != tipoContrato_) {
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
}

void SumasElementos::Edl(std::string_view linea, int semestre) {
  static_assert(campo::kEdlClaseElemento.desde == 4 && campo::kEdlNumeroElemento.desde == 6 &&
                    campo::kEdlCodigoElemento.desde == 4 && campo::kEdlCodigoElemento.hasta == 7 &&
                    campo::kImporteElemento.hasta < 18,
                "the fields read straight from the line");
  int32_t n;
  bool primas;  // BA00 or BA02
  if (linea.size() >= 18) {
    // The usual line, long enough for every field: the bytes read where they stand, the general
    // reading kept for a number that is not two digits.
    const char* p = linea.data();
    if (p[3] == 'B' && p[4] == 'A')
      clase_ = Clase::kBase;
    else if (p[3] == 'C' && p[4] == 'D')
      clase_ = Clase::kDeduccion;
    const unsigned d0 = static_cast<unsigned char>(p[5]) - unsigned{'0'};
    const unsigned d1 = static_cast<unsigned char>(p[6]) - unsigned{'0'};
    n = d0 <= 9 && d1 <= 9 ? static_cast<int32_t>(d0 * 10 + d1) : LeeEntero(std::string_view(p + 5, 2));
    primas = p[3] == 'B' && p[4] == 'A' && p[5] == '0' && (p[6] == '0' || p[6] == '2');
  } else {
    const std::string_view clase = campo::kEdlClaseElemento.De(linea);
    if (clase == "BA")
      clase_ = Clase::kBase;
    else if (clase == "CD")
      clase_ = Clase::kDeduccion;
    n = LeeEntero(campo::kEdlNumeroElemento.De(linea));
    const std::string_view codigo = campo::kEdlCodigoElemento.De(linea);
    primas = codigo == "BA02" || codigo == "BA00";
  }
  int32_t digitos;
  const int64_t importe = SieteDigitos(linea, campo::kImporteElemento, digitos)
                              ? digitos
                              : LeeEntero(campo::kImporteElemento.De(linea));

  // Without a half-year, a valid element number or a known class the amount has no place.
  if (semestre != 1 && semestre != 2) return;
  const int h = semestre - 1;
  if (n >= 0 && n <= kMaxElemento) {
    if (clase_ == Clase::kBase) bases_[h][n] += importe;
    if (clase_ == Clase::kDeduccion) deducciones_[h][n] += importe;
  }
  if (primas) {
    // TarifaPrimas(codigoPrima_, 1 or 2, importe), with the entry looked up at the DAT line.
    cuotaIT_[h] += AplicaTipo(importe, tarifa_ ? tarifa_->it : 0);
    cuotaIMS_[h] += AplicaTipo(importe, tarifa_ ? tarifa_->ims : 0);
    // CalculaCuota(tipoContrato_, semestre, importe); straight from the rate kept unless it is to be
    // shown.
    cuotaOtras_[h] += depuracion_ && depuracion_->dialogos
                          ? CalculaCuota(tipoContrato_, semestre, importe, depuracion_)
                          : AplicaTipo(importe, tipoCuota_[h]);
  }
}

}  // namespace fan
