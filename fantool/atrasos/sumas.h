#pragma once
// Sums of the workers' liquidation elements during the arrears split, kept apart for each
// half-year (1 January to June, 2 July to December): the EDL amounts by class and element number,
// and the premiums and other contributions that follow from the bases BA00 and BA02.
//
// Fields read (1-based positions):
//
//   segment  positions  name             reading
//   DAT      36-38      TipoContrato     whole number, must convert
//   DAT      45         CodigoOcupacion  text, blanks trimmed; blank means the company's CodigoCnae
//   EDL      4-5        ClaseElemento    "BA" base, "CD" deduction; any other keeps the last class
//   EDL      4-7        CodigoElemento   "BA00" and "BA02" also feed the premiums and contributions
//   EDL      6-7        NumeroElemento   whole number, must convert; summed only for 0-50
//   EDL      11-17      ImporteElemento  cents, whole number, must convert

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fantool/core/campos.h"
#include "fantool/cotizacion/cuota.h"
#include "fantool/cotizacion/redondeo_centimos.h"
#include "fantool/cotizacion/tarifa.h"

namespace fan {

class SumasElementos {
 public:
  static constexpr int kMaxElemento = 50;

  // Everything back to zero: at the start of a split and at every company (EMP line).
  void NuevaEmpresa();

  // With the window's Debug box ticked, every contribution worked out is shown (CalculaCuota).
  void PonDepuracion(const DepuracionCuota* depuracion) { depuracion_ = depuracion; }

  // A DAT line after the first TRA line: the worker's premium code and contract type, in force for
  // the EDL lines until the next DAT line. "codigoEmpresa" is the CodigoCnae of the last RZS line.
  // Inline: a worker's lines mostly keep the code and type of the line before, and only a change
  // takes a call.
  [[gnu::always_inline]] void Dat(std::string_view linea, std::string_view codigoEmpresa) {
    static_assert(campo::kCodigoOcupacion.Longitud() == 1, "a blank occupation is a space or nothing");
    const std::string_view ocupacion = campo::kCodigoOcupacion.De(linea);
    const std::string_view codigo = ocupacion.empty() || ocupacion[0] == ' ' ? codigoEmpresa : ocupacion;
    // Workers of a company mostly share the code: the table is searched only when it changes.
    if (!tarifaBuscada_ || !MismoCodigo(codigo, codigoPrima_)) CambiaCodigo(codigo);
    const int tipo = LeeEnteroDe<campo::kTipoContrato>(linea);
    if (tipo != tipoContrato_) CambiaTipo(tipo);
  }

  // An EDL line after the first TRA line, met while "semestre" (0, 1 or 2) was current. The fields
  // are read (and must convert) whatever the half-year; the amount is added only for half-year 1
  // or 2, an element number 0-50 and once a class BA or CD has been seen. Most lines of a file
  // come here: the usual one, long enough for every field, is read inline, its code (positions
  // 4-7) as one word.
  [[gnu::always_inline]] void Edl(std::string_view linea, int semestre) {
    static_assert(campo::kEdlClaseElemento.desde == 4 && campo::kEdlNumeroElemento.desde == 6 &&
                      campo::kEdlCodigoElemento.desde == 4 && campo::kEdlCodigoElemento.hasta == 7 &&
                      campo::kImporteElemento.hasta < 18,
                  "the fields read straight from the line");
    static_assert(std::endian::native == std::endian::little, "the word holds the first byte lowest");
    if (linea.size() < 18) return EdlCorta(linea, semestre);
    uint32_t codigo;
    std::memcpy(&codigo, linea.data() + 3, 4);
    if ((codigo & 0xFFFF) == Palabra("BA"))
      clase_ = Clase::kBase;
    else if ((codigo & 0xFFFF) == Palabra("CD"))
      clase_ = Clase::kDeduccion;
    const unsigned d0 = (codigo >> 16 & 0xFF) - unsigned{'0'}, d1 = (codigo >> 24) - unsigned{'0'};
    const int32_t n = d0 <= 9 && d1 <= 9 ? static_cast<int32_t>(d0 * 10 + d1) : LeeEntero(linea.substr(5, 2));
    int32_t digitos;
    const int64_t importe = SieteDigitos(linea, campo::kImporteElemento, digitos)
                                ? digitos
                                : LeeEntero(campo::kImporteElemento.De(linea));
    Suma(semestre, n, importe, codigo == Palabra("BA00") || codigo == Palabra("BA02"));
  }

  // Sums of half-year h (1 or 2).
  int64_t Base(int n, int h) const { return bases_[h - 1][n]; }
  int64_t Deduccion(int n, int h) const { return deducciones_[h - 1][n]; }
  int64_t CuotaIT(int h) const { return cuotaIT_[h - 1]; }
  int64_t CuotaIMS(int h) const { return cuotaIMS_[h - 1]; }
  int64_t CuotaOtras(int h) const { return cuotaOtras_[h - 1]; }

  const std::string& CodigoPrima() const { return codigoPrima_; }
  int TipoContrato() const { return tipoContrato_; }

 private:
  enum class Clase { kNinguna, kBase, kDeduccion };

  // A line too short for some field, read field by field.
  void EdlCorta(std::string_view linea, int semestre);
  // Adds the amount of element "n" to half-year "semestre" (1 or 2; nothing otherwise), and its
  // premiums and contributions when the element is BA00 or BA02 ("primas").
  void Suma(int semestre, int32_t n, int64_t importe, bool primas) {
    if (semestre != 1 && semestre != 2) return;
    const int h = semestre - 1;
    if (n >= 0 && n <= kMaxElemento) {
      if (clase_ == Clase::kBase) bases_[h][n] += importe;
      if (clase_ == Clase::kDeduccion) deducciones_[h][n] += importe;
    }
    if (primas) SumaPrimas(h, importe);
  }
  // TarifaPrimas(codigoPrima_, 1 or 2, importe), with the entry looked up at the DAT line, and
  // CalculaCuota(tipoContrato_, semestre, importe), straight from the rate kept unless it is to be
  // shown.
  void SumaPrimas(int h, int64_t importe) {
    cuotaIT_[h] += AplicaTipo(importe, tarifa_ ? tarifa_->it : 0);
    cuotaIMS_[h] += AplicaTipo(importe, tarifa_ ? tarifa_->ims : 0);
    cuotaOtras_[h] += depuracion_ ? CuotaMostrada(h, importe) : AplicaTipo(importe, tipoCuota_[h]);
  }
  int64_t CuotaMostrada(int h, int64_t importe) const;
  void CambiaCodigo(std::string_view codigo);
  void CambiaTipo(int tipo);

  int64_t bases_[2][kMaxElemento + 1] = {};
  int64_t deducciones_[2][kMaxElemento + 1] = {};
  int64_t cuotaIT_[2] = {};
  int64_t cuotaIMS_[2] = {};
  int64_t cuotaOtras_[2] = {};
  Clase clase_ = Clase::kNinguna;
  std::string codigoPrima_;
  std::optional<EntradaTarifa> tarifa_;  // BuscaTarifa(codigoPrima_)
  TarifasRecordadas tarifas_;
  bool tarifaBuscada_ = false;
  int tipoContrato_ = 0;
  int tipoCuota_[2] = {TipoCuota(0, 1), TipoCuota(0, 2)};  // TipoCuota(tipoContrato_, 1 and 2)
  // The same for each type of three digits met so far, as workers of a few types take turns.
  struct TiposDeContrato {
    int tipo[2];
    bool hecho = false;
  };
  static constexpr int kTiposRecordados = 1000;
  std::array<TiposDeContrato, kTiposRecordados> tiposRecordados_{};
  const DepuracionCuota* depuracion_ = nullptr;
};

}  // namespace fan
