// vistrel-cli analizar, nivelar and periodos: the three structure analyses.
#include "fantool/analisis/analiza_dat.h"
#include "fantool/analisis/mensajes.h"
#include "fantool/analisis/periodos.h"
#include "fantool/analisis/trabajadores.h"
#include "fantool/cli/orden_comun.h"
#include "fantool/cli/vistrel_cli.h"
#include "fantool/core/liquidacion.h"

namespace fan::cli {

namespace {

// The one FILE argument of a command, opened; uf::ErrorUso when there is not exactly one.
std::unique_ptr<FicheroFAN> UnFichero(const char* orden, const std::vector<std::string>& args) {
  if (args.size() != 1) throw uf::ErrorUso(std::string("uso: vistrel-cli ") + orden + " FICHERO");
  return AbreFAN(args[0]);
}

}  // namespace

int OrdenAnalizar(const std::vector<std::string>& args, std::ostream& out, std::ostream& /*err*/) {
  const auto fichero = UnFichero("analizar", args);
  AnalizaDATConRegistros(
      *fichero, [&](const ResultadoDAT& r) { ImprimeCaja(out, InformeDAT(r)); },
      [&](const std::string& texto) { ImprimeCaja(out, texto); });
  return kSalidaBien;
}

int OrdenNivelar(const std::vector<std::string>& args, std::ostream& out, std::ostream& /*err*/) {
  const auto fichero = UnFichero("nivelar", args);
  ImprimeCaja(out, CompruebaTrabajadores(*fichero));
  return kSalidaBien;
}

int OrdenPeriodos(const std::vector<std::string>& args, std::ostream& out, std::ostream& /*err*/) {
  const auto fichero = UnFichero("periodos", args);
  if (!AdmitePeriodos(LeeTipoLiquidacion(*fichero)))
    ImprimeCaja(out, kTipoNoPeriodos);
  else
    ImprimeCaja(out, AnalizaPeriodos(*fichero));
  return kSalidaBien;
}

}  // namespace fan::cli
