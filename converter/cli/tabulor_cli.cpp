/*
 * Turns the arguments into options, checks that the listing exists and streams it through
 * LimpiaAFichero. When columns are fixed by hand, each cleaned line is fed to a ColumnasFijas on
 * the way, and the result is then fitted to them in a callback that the load runs before the
 * cleaned file is in place. With --solo-limpiar the tool prints the cleaned file's path; otherwise
 * it hands the load to Consulta. Usage errors, system errors and lack of memory are each caught
 * once in Ejecuta and mapped to exit codes. Run then passes that code, with both streams, to
 * uf::TerminaSalida.
 */
#include "converter/cli/tabulor_cli.h"

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "converter/cli/orden_consulta.h"
#include "converter/consulta/esquema.h"
#include "converter/core/columnas.h"
#include "converter/core/limpieza.h"
#include "shared/core/cli.h"
#include "shared/core/codigos.h"
#include "shared/core/consola.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/lector_lineas_bloques.h"

namespace conv::cli {

namespace {

// The query step's lines from AyudaConsulta sit between this tool's own options and -h. The +
// works because AyudaConsulta returns a std::string.
std::string Ayuda() {
  return "Uso: tabulor-cli LISTADO [opciones]\n"
         "\n"
         "Limpia un listado de texto de anchura fija (quita cabeceras de p\xC3\xA1gina, l\xC3\xADneas\n"
         "de regla y l\xC3\xADneas \"Pag.-\"), escribe el fichero limpio al lado del listado\n"
         "(LISTADO.txt), averigua sus columnas y cu\xC3\xA1les son num\xC3\xA9ricas y, salvo con\n"
         "--solo-limpiar, sigue con la consulta, como la ventana de Tabulor.\n"
         "\n"
         "Opciones:\n"
         "  --solo-limpiar     se detiene tras escribir el fichero limpio, sin consulta;\n"
         "                     muestra la ruta del fichero limpio\n"
         "  --columnas LISTA   fija las columnas en lugar de detectarlas: la \xC3\xBAltima posici\xC3\xB3n\n"
         "                     de cada una, crecientes y separadas por comas (8,20,31); el\n"
         "                     texto que pase de la \xC3\xBAltima va a una columna m\xC3\xA1s\n"
         "  --tipos TIPOS      el tipo de cada columna, una letra por columna: D (Double) o\n"
         "                     C (Char), como CDDC; sin --columnas, para las detectadas\n" +
         AyudaConsulta() +
         "  -h, --help         muestra esta ayuda\n"
         "  --version          muestra la versi\xC3\xB3n\n"
         "\n"
         "C\xC3\xB3"
         "digos de salida: 0 hecho; 1 error del sistema (fichero ilegible, no se pudo\n"
         "escribir...); 2 el listado no existe o el uso es incorrecto; 130 interrumpido con\n"
         "Ctrl+C (sin dejar ficheros a medio escribir).\n";
}

// "listado" is the single positional argument. "columnas" holds the parsed last positions, while
// "tipos" stays as text until the number of columns is known. "consulta" collects whatever options
// the query step recognises.
struct Opciones {
  std::string listado;
  bool solo_limpiar = false;
  bool ayuda = false;
  bool version = false;
  std::optional<std::vector<int>> columnas;  // --columnas
  std::optional<std::string> tipos;          // --tipos
  OpcionesConsulta consulta;
};

// The checks run in a set order: this tool's options, then the query step's, then any argument
// starting with '-' as unknown. Because that last test needs more than one character, a lone "-"
// is taken as the listing.
Opciones LeeOpciones(const std::vector<std::string>& args) {
  Opciones o;
  bool con_listado = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      o.ayuda = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--solo-limpiar") {
      o.solo_limpiar = true;
    } else if (a == "--columnas" || a == "--tipos") {
      // The next argument is taken as the value even if it starts with '-', so "--columnas
      // --tipos" uses "--tipos" as the list of positions.
      if (i + 1 >= args.size()) throw uf::ErrorUso("falta el valor de " + a);
      const std::string& v = args[++i];
      try {
        if (a == "--tipos") {
          LeeTipos(v);  // the letters now; their number once the columns are known
          o.tipos = v;
        } else {
          o.columnas = LeePosiciones(v);
        }
      } catch (const std::invalid_argument& e) {
        // Parser errors become usage errors prefixed by the option. For example, "--columnas 8,x"
        // reports "--columnas: " followed by the parser's text about 'x'.
        throw uf::ErrorUso(a + ": " + e.what());
      }
    } else if (LeeOpcionConsulta(args, i, o.consulta)) {
    } else if (a.size() > 1 && a[0] == '-') {
      throw uf::ErrorUso("opci\xC3\xB3n desconocida: " + a);
    } else if (con_listado) {
      throw uf::ErrorUso("sobra el argumento: " + a);
    } else {
      o.listado = a;
      con_listado = true;
    }
  }
  // The whole list is parsed before help or version is acted on, so "--help --xyz" is still a
  // usage error.
  if (!o.ayuda && !o.version && !con_listado) throw uf::ErrorUso("falta el listado");
  // Types are counted against the hand-set positions here, before the listing is read. For
  // example, --columnas 8,24 with --tipos C fails as 1 type for 2 columns. Without --columnas the
  // count is checked against the detected columns inside "fija".
  if (o.columnas && o.tipos && o.tipos->size() != o.columnas->size())
    throw uf::ErrorUso("--tipos: hay " + std::to_string(o.tipos->size()) + " tipos para " +
                       std::to_string(o.columnas->size()) + " columnas");
  return o;
}

int Ejecuta(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const Opciones o = LeeOpciones(args);
    if (o.ayuda) {
      out << Ayuda();
      return uf::kSalidaBien;
    }
    if (o.version) {
      out << "tabulor-cli " ONDRILO_VERSION "\n";
      return uf::kSalidaBien;
    }
    // A missing listing gets exit code 2, like wrong usage, and not the system-error code.
    if (!uf::ExisteFichero(o.listado)) {
      err << "tabulor-cli: no existe el fichero " << o.listado << "\n";
      return uf::kSalidaUso;
    }
    // Hand-set columns are judged on the cleaned lines as they stream to the cleaned file.
    std::optional<ColumnasFijas> fijas;
    // An empty types string stands for "no --tipos".
    if (o.columnas) fijas.emplace(*o.columnas, o.tipos.value_or(""));
    // The load calls this with its result before the cleaned file is in place. A failure on
    // positions, types or the file name therefore leaves no cleaned file behind. The message is
    // prefixed with --columnas whenever positions were given, even if the types were at fault.
    auto fija = [&](ListadoLimpio& r) {
      try {
        if (fijas)
          fijas->AplicaA(r);
        else if (o.tipos)
          FijaTipos(r, *o.tipos);
      } catch (const std::invalid_argument& e) {
        throw uf::ErrorUso(std::string(o.columnas ? "--columnas: " : "--tipos: ") + e.what());
      }
      // --solo-limpiar writes no Schema.ini, so there is no need to check that the name can be
      // described.
      if (!o.solo_limpiar) CompruebaNombreDescribible(r.fichero);  // before the file is in place
    };
    std::function<void(std::string_view)> ve;
    // Without fixed columns "ve" stays an empty std::function.
    if (fijas) ve = [&](std::string_view linea) { fijas->Ve(linea); };
    // The listing streams through to the cleaned file; the rows are read back from it.
    const ListadoLimpio r = LimpiaAFichero(o.listado, fija, uf::LectorLineasBloques::kBloque, ve);
    if (o.solo_limpiar) {
      out << r.fichero << "\n";
      return uf::kSalidaBien;
    }
    // The query step gets only the options it recognised during parsing.
    return Consulta(r, o.consulta, out, err);
  } catch (const uf::ErrorUso& e) {
    err << "tabulor-cli: " << e.what() << "\n"
        << "Pruebe 'tabulor-cli --help'.\n";
    return uf::kSalidaUso;
  } catch (const uf::ErrorSistema& e) {
    // System messages are converted from CP1252 to UTF-8 before they are printed.
    err << uf::AUtf8(e.what(), uf::CodePage::kCp1252) << "\n";
    return uf::kSalidaError;
  } catch (const std::bad_alloc&) {
    // Lack of memory gets the same exit code as a system error.
    err << "Out of memory\n";
    return uf::kSalidaError;
  }
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Ejecuta has finished all its writing to "out" before TerminaSalida receives its code.
  return uf::TerminaSalida(out, err, Ejecuta(args, out, err));
}

}  // namespace conv::cli
