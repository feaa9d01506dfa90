// vistrel-cli comprobar FICHERO [--informe SALIDA] [--diferencias]: Check. Prints the report; with
// --informe it also writes the report file as the window saves it (every line plus CRLF,
// Windows-1252). With --diferencias it prints, in place of the report, the presented and computed
// totals side by side as CSV (UTF-8, "." decimals, a header row).
#include "fantool/cli/orden_comun.h"
#include "fantool/cli/vistrel_cli.h"
#include "fantool/comprobacion/comprobacion.h"
#include "fantool/comprobacion/diferencias.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/formato.h"
#include "shared/core/lector_lineas_bloques.h"

namespace fan::cli {

namespace {

constexpr const char* kUso = "uso: vistrel-cli comprobar FICHERO [--informe SALIDA]";

struct ArgumentosComprobar {
  std::string fichero;
  std::optional<std::string> informe;
  bool diferencias = false;
};

std::optional<ArgumentosComprobar> LeeArgumentos(const std::vector<std::string>& args) {
  ArgumentosComprobar r;
  bool hayFichero = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--informe") {
      if (r.informe || i + 1 == args.size()) return std::nullopt;
      r.informe = args[++i];
    } else if (args[i] == "--diferencias") {
      if (r.diferencias) return std::nullopt;
      r.diferencias = true;
    } else if (args[i].starts_with("-") && args[i] != "-") {
      return std::nullopt;
    } else {
      if (hayFichero) return std::nullopt;
      r.fichero = args[i];
      hayFichero = true;
    }
  }
  if (!hayFichero) return std::nullopt;
  return r;
}

}  // namespace

int OrdenComprobar(const std::vector<std::string>& args, std::ostream& out, std::ostream& /*err*/) {
  const auto argumentos = LeeArgumentos(args);
  if (!argumentos) throw uf::ErrorUso(kUso);
  if (!uf::ExisteFichero(argumentos->fichero))
    throw uf::ErrorUso("no existe el fichero " + argumentos->fichero);
  // The file is streamed rather than held whole: a large file is checked in one block of memory.
  // Each pass opens it anew.
  const auto abre = [&](std::optional<uf::LectorLineasBloques>& lector) {
    try {
      lector.emplace(argumentos->fichero);
    } catch (const uf::ErrorSistema& e) {
      throw uf::ErrorUso(ParaConsola(e.what()));
    }
  };
  std::optional<uf::LectorLineasBloques> lector;
  abre(lector);
  if (argumentos->diferencias) {
    const std::string csv =
        DiferenciasCSV(CalculaDiferencias([&](const auto& linea) { lector->Recorre(linea); }));
    if (!argumentos->informe) {
      out << csv;
      return kSalidaBien;
    }
    abre(lector);
    Comprobacion comprobacion(uf::SeparadoresSistema());
    const std::string informe = comprobacion.CompruebaLiquidacion(*lector);
    LineasInforme(informe).Guarda(*argumentos->informe);
    out << csv;
    return kSalidaBien;
  }
  Comprobacion comprobacion(uf::SeparadoresSistema());
  const std::string informe = comprobacion.CompruebaLiquidacion(*lector);
  ImprimeCaja(out, informe);
  if (argumentos->informe) LineasInforme(informe).Guarda(*argumentos->informe);
  return kSalidaBien;
}

}  // namespace fan::cli
