// The tests' FAN line builder: fields land where the field table puts them, and a field of
// another segment is refused rather than written at a wrong place.
#include "fantool/tests/lineas_fan.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fan {
namespace {

using prueba::LineaFAN;

TEST(LineaFAN, CamposEnSuSitio) {
  const std::string emp = LineaFAN("EMP").Con(campo::kClaveEmpresa, "E1").Con(campo::kTipoLiquidacion, "L02");
  EXPECT_EQ(emp, "EMPE1" + std::string(56, ' ') + "L02");
  EXPECT_EQ(campo::kClaveEmpresa.De(emp), "E1" + std::string(13, ' '));
  EXPECT_EQ(campo::kTipoLiquidacion.De(emp), "L02");

  // Later texts overwrite earlier ones; a long text runs past its field; Largo only pads.
  const std::string dat = LineaFAN("DAT").En(4, "0019").Con(campo::kMesDatos, "07").Largo(10).Largo(5);
  EXPECT_EQ(dat, "DAT00107  ");
  EXPECT_EQ(std::string(LineaFAN("TCT").Con(campo::kNumeroTrabajadores, "0000123")), "TCT     0000123");

  // Total lines of any ED code but EDL take EDT's fields, as the check reads them.
  EXPECT_EQ(std::string(LineaFAN("EDS").Con(campo::kEdtCodigoElemento, "TT10")), "EDSTT10");
}

TEST(LineaFAN, CampoDeOtroSegmento) {
  EXPECT_THROW(LineaFAN("TRA").Con(campo::kClaveEmpresa, "E1"), std::logic_error);
  EXPECT_THROW(LineaFAN("EDL").Con(campo::kBaseTotal, "1"), std::logic_error);
  EXPECT_THROW(LineaFAN("XYZ").Con(campo::kMesDatos, "01"), std::logic_error);
}

}  // namespace
}  // namespace fan
