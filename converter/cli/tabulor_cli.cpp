#include "converter/cli/tabulor_cli.h"

#include <new>

#include "converter/cli/consulta.h"
#include "converter/consulta/esquema.h"
#include "converter/core/limpieza.h"
#include "shared/core/codigos.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"

namespace conv::cli {

namespace {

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
         "                     muestra la ruta del fichero limpio\n" +
         AyudaConsulta() +
         "  -h, --help         muestra esta ayuda\n"
         "\n"
         "C\xC3\xB3"
         "digos de salida: 0 hecho; 1 error del sistema (fichero ilegible, no se pudo\n"
         "escribir...); 2 el listado no existe o el uso es incorrecto.\n";
}

struct Opciones {
  std::string listado;
  bool solo_limpiar = false;
  bool ayuda = false;
  OpcionesConsulta consulta;
};

Opciones LeeOpciones(const std::vector<std::string>& args) {
  Opciones o;
  bool con_listado = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      o.ayuda = true;
    } else if (a == "--solo-limpiar") {
      o.solo_limpiar = true;
    } else if (LeeOpcionConsulta(args, i, o.consulta)) {
    } else if (a.size() > 1 && a[0] == '-') {
      throw ErrorUso("opci\xC3\xB3n desconocida: " + a);
    } else if (con_listado) {
      throw ErrorUso("sobra el argumento: " + a);
    } else {
      o.listado = a;
      con_listado = true;
    }
  }
  if (!o.ayuda && !con_listado) throw ErrorUso("falta el listado");
  return o;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const Opciones o = LeeOpciones(args);
    if (o.ayuda) {
      out << Ayuda();
      return 0;
    }
    if (!uf::ExisteFichero(o.listado)) {
      err << "tabulor-cli: no existe el fichero " << o.listado << "\n";
      return 2;
    }
    const ListadoLimpio r = LimpiaListado(o.listado);
    if (!o.solo_limpiar) CompruebaNombreDescribible(r.fichero);  // before anything is written
    EscribeLimpio(r);
    if (o.solo_limpiar) {
      out << r.fichero << "\n";
      return 0;
    }
    return Consulta(r, o.consulta, out, err);
  } catch (const ErrorUso& e) {
    err << "tabulor-cli: " << e.what() << "\n"
        << "Pruebe 'tabulor-cli --help'.\n";
    return 2;
  } catch (const uf::ErrorSistema& e) {
    err << uf::AUtf8(e.what(), uf::CodePage::kCp1252) << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    err << "Out of memory\n";
    return 1;
  }
}

}  // namespace conv::cli
