// vistrel-cli comprobar FICHERO [--informe SALIDA]: Check. Prints the report; with --informe it
// also writes the report file as the window saves it (every line plus CRLF, Windows-1252).
#include "fantool/cli/salida.h"
#include "fantool/cli/vistrel_cli.h"
#include "fantool/comprobacion/comprobacion.h"

namespace fan::cli {

namespace {

constexpr const char* kUso = "uso: vistrel-cli comprobar FICHERO [--informe SALIDA]";

struct ArgumentosComprobar {
  std::string fichero;
  std::optional<std::string> informe;
};

std::optional<ArgumentosComprobar> LeeArgumentos(const std::vector<std::string>& args) {
  ArgumentosComprobar r;
  bool hayFichero = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--informe") {
      if (r.informe || i + 1 == args.size()) return std::nullopt;
      r.informe = args[++i];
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

int OrdenComprobar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto argumentos = LeeArgumentos(args);
  if (!argumentos) return ErrorUso(err, kUso);
  const auto lista = LeeFAN(argumentos->fichero, err);
  if (!lista) return kSalidaUso;
  Comprobacion comprobacion(Separadores());
  const std::string informe = comprobacion.CompruebaLiquidacion(*lista);
  ImprimeCaja(out, informe);
  if (argumentos->informe) LineasInforme(informe).Guarda(*argumentos->informe);
  return kSalidaBien;
}

}  // namespace fan::cli
