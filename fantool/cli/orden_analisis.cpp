// vistrel-cli analizar, nivelar and periodos: the three structure analyses.
#include "fantool/analisis/analiza_dat.h"
#include "fantool/analisis/mensajes.h"
#include "fantool/analisis/periodos.h"
#include "fantool/analisis/trabajadores.h"
#include "fantool/cli/salida.h"
#include "fantool/cli/vistrel_cli.h"
#include "fantool/core/liquidacion.h"

namespace fan::cli {

namespace {

// The one FILE argument of a command; nullopt after printing the usage error.
std::optional<ListaFAN> UnFichero(const char* orden, const std::vector<std::string>& args,
                                  std::ostream& err) {
  if (args.size() != 1) {
    ErrorUso(err, std::string("uso: vistrel-cli ") + orden + " FICHERO");
    return std::nullopt;
  }
  return LeeFAN(args[0], err);
}

}  // namespace

int OrdenAnalizar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto lista = UnFichero("analizar", args, err);
  if (!lista) return kSalidaUso;
  AnalizaDATConRegistros(*lista, [&](const std::string& texto) { ImprimeCaja(out, texto); });
  return kSalidaBien;
}

int OrdenNivelar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto lista = UnFichero("nivelar", args, err);
  if (!lista) return kSalidaUso;
  ImprimeCaja(out, CompruebaTrabajadores(*lista));
  return kSalidaBien;
}

int OrdenPeriodos(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto lista = UnFichero("periodos", args, err);
  if (!lista) return kSalidaUso;
  if (!AdmitePeriodos(LeeTipoLiquidacion(*lista)))
    ImprimeCaja(out, kTipoNoPeriodos);
  else
    ImprimeCaja(out, AnalizaPeriodos(*lista));
  return kSalidaBien;
}

}  // namespace fan::cli
