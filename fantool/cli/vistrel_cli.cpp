/*
 * Dispatches the vistrel-cli command line: the first argument picks a command from a fixed table,
 * and the remaining arguments go to it along with both output streams. Help and version are
 * answered before dispatch and need no FAN file. Errors a command throws are turned into exit
 * codes by Ejecuta. Run then hands the stream and that code to uf::TerminaSalida, so a failed
 * write to standard output can still decide the final exit code.
 */
#include "fantool/cli/vistrel_cli.h"

#include <string_view>

#include "fantool/cli/orden_comun.h"
#include "shared/core/consola.h"

namespace fan::cli {

namespace {

using Orden = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

struct EntradaOrden {
  std::string_view palabra;
  Orden orden;
};

// Command words as typed, matched exactly; each entry receives only the arguments after its word.
constexpr EntradaOrden kOrdenes[] = {
    {"analizar", OrdenAnalizar}, {"nivelar", OrdenNivelar},     {"periodos", OrdenPeriodos},
    {"atrasos", OrdenAtrasos},   {"comprobar", OrdenComprobar},
};

// Windows-1252.
constexpr const char* kAyuda =
    "Uso: vistrel-cli ORDEN FICHERO\r\n"
    "\r\n"
    "Ejecuta sobre un fichero FAN las operaciones de la ventana de Ondrilo e imprime lo que la\r\n"
    "ventana mostrar\xED"
    "a: el texto de cada mensaje seguido de un salto de l\xED"
    "nea.\r\n"
    "\r\n"
    "\xD3rdenes:\r\n"
    "  analizar FICHERO    Analizar DAT: cuenta empresas, trabajadores y segmentos DAT y busca\r\n"
    "                      segmentos DAT duplicados; si los hay, imprime despu\xE9s cada pareja\r\n"
    "                      de registros a sumar.\r\n"
    "  nivelar FICHERO     Nivelar trabajadores: compara los trabajadores distintos con el total\r\n"
    "                      que indica el segmento TCT.\r\n"
    "  periodos FICHERO    Periodos m\xFAltiples: los patrones de meses distintos de los\r\n"
    "                      trabajadores (liquidaciones L02 y L03).\r\n"
    "  atrasos FICHERO     Atrasos partidos: divide una liquidaci\xF3n de atrasos de 2008 o 2011\r\n"
    "                      en dos ficheros FAN, uno por semestre.\r\n"
    "  comprobar FICHERO [--informe SALIDA] [--diferencias]\r\n"
    "                      Comprobar: recalcula los conceptos y totales de la liquidaci\xF3n\r\n"
    "                      con los elementos de los trabajadores e imprime el informe; con\r\n"
    "                      --informe lo guarda tambi\xE9n en SALIDA, como la ventana. Con\r\n"
    "                      --diferencias imprime en su lugar, en CSV (UTF-8, decimales con\r\n"
    "                      punto), cada total presentado junto al calculado y la diferencia.\r\n"
    "  -h, --help          muestra esta ayuda.\r\n"
    "  --version           muestra la versi\xF3n.\r\n"
    "\r\n"
    "Los importes usan los separadores de la configuraci\xF3n regional (LC_ALL, LC_NUMERIC, LANG).\r\n"
    "\r\n"
    "C\xF3"
    "digos de salida:\r\n"
    "  0  la operaci\xF3n se ha hecho y ha informado (haya encontrado errores o no)\r\n"
    "  1  un error ha detenido la operaci\xF3n (por ejemplo, un campo num\xE9rico no v\xE1lido)\r\n"
    "  2  uso incorrecto, o el fichero no existe o no se puede leer\r\n";

// No arguments at all prints the help on stderr with exit 2; asking for help prints it on stdout
// with exit 0.
int EjecutaOrden(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << ParaConsola(kAyuda);
    return kSalidaUso;
  }
  // "ayuda" also asks for help.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "ayuda") {
    out << ParaConsola(kAyuda);
    return kSalidaBien;
  }
  if (args[0] == "--version") {
    out << "vistrel-cli " ONDRILO_VERSION "\n";
    return kSalidaBien;
  }
  // An unknown word is thrown as ErrorUso inside the lambda, so Ejecuta prints it with the
  // "vistrel-cli: " prefix and returns 2.
  return Ejecuta(err, [&] {
    for (const EntradaOrden& e : kOrdenes) {
      // For "atrasos F" the command sees just {"F"}.
      if (args[0] == e.palabra) return e.orden({args.begin() + 1, args.end()}, out, err);
    }
    throw uf::ErrorUso("orden desconocida: " + args[0] + " (vistrel-cli --help)");
  });
}

}  // namespace

// Every path, help and version included, ends in uf::TerminaSalida with the output stream, so a
// write that failed on out can still change the exit code.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return uf::TerminaSalida(out, err, EjecutaOrden(args, out, err));
}

}  // namespace fan::cli
