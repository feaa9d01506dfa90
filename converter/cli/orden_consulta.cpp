// The query step of the command line: the listing's "Schema.ini" section, the statement over the
// cleaned file and its result as CSV on stdout or as a SYLK file.
#include "converter/cli/orden_consulta.h"

#include <memory>

#include "converter/consulta/consulta.h"
#include "converter/consulta/driver.h"
#include "converter/consulta/esquema.h"
#include "converter/consulta/lectura_directa.h"
#include "converter/consulta/exportacion.h"
#include "converter/consulta/xlsx.h"
#include "shared/core/fichero.h"

namespace conv::cli {

bool LeeOpcionConsulta(const std::vector<std::string>& args, size_t& i, OpcionesConsulta& o) {
  const std::string& a = args[i];
  if (a != "--sql" && a != "--xls" && a != "--xlsx") return false;
  if (i + 1 >= args.size()) throw uf::ErrorUso("falta el valor de " + a);
  o.valores[a] = args[++i];
  return true;
}

std::string AyudaConsulta() {
  return "  --sql SENTENCIA    consulta que se ejecuta sobre el fichero limpio (dialecto SQL de\n"
         "                     SQLite, solo lectura); por omisi\xC3\xB3n \"SELECT * FROM <tabla>\", donde\n"
         "                     la tabla es el nombre del fichero limpio con \"#\" en lugar de\n"
         "                     cada \".\" (VENTAS.LST -> VENTAS#LST#txt) o entre corchetes\n"
         "                     ([VENTAS.LST.txt])\n"
         "  --xls SALIDA       escribe el resultado como hoja SYLK (.xls) en SALIDA en lugar de\n"
         "                     mostrarlo; sin esta opci\xC3\xB3n se muestra como CSV (UTF-8, con\n"
         "                     una fila de nombres de campo y el punto como separador decimal)\n"
         "  --xlsx SALIDA      escribe el resultado como libro de Excel 2007 (.xlsx) en SALIDA;\n"
         "                     m\xC3\xA1s de 1.048.575 filas siguen en otras hojas (se avisa);\n"
         "                     puede ir junto a --xls\n";
}

namespace {

// Writes "filas" where the options ask; CSV on "out" when no file is asked for.
void Escribe(Filas& filas, const OpcionesConsulta& o, std::ostream& out, std::ostream& err) {
  const auto xls = o.valores.find("--xls");
  const auto xlsx = o.valores.find("--xlsx");
  if (xls != o.valores.end()) EscribeSylk(filas, xls->second);
  if (xlsx != o.valores.end()) {
    const size_t hojas = EscribeXlsx(filas, xlsx->second);
    if (hojas > 1)
      err << "tabulor-cli: el resultado no cabe en una hoja; " << xlsx->second << " lo reparte en " << hojas
          << " hojas de hasta " << kFilasHojaXlsx - 1 << " filas\n";
  }
  if (xls == o.valores.end() && xlsx == o.valores.end()) {
    EscribeCsv(filas, out);
    out.flush();
  }
}

}  // namespace

int Consulta(const ListadoLimpio& r, const OpcionesConsulta& o, std::ostream& out, std::ostream& err) {
  EscribeEsquema(r);
  std::string carpeta = uf::CarpetaDe(r.fichero);
  if (carpeta.empty()) carpeta = "./";
  const auto sql = o.valores.find("--sql");
  const bool aFichero = o.valores.count("--xls") || o.valores.count("--xlsx");
  // The cleaned file's rows as the load's own "SELECT * FROM <table>" gives them: read from the
  // cleaned file in blocks (or from the lines in memory when the load kept them), described as
  // the section just written describes it to the driver. The empty first line is skipped (HDR=Yes).
  DefinicionTabla definicion = DefinicionDeListado(r);
  auto directa = r.lineas.empty() ? std::make_unique<LecturaDirecta>(definicion, true)
                                  : std::make_unique<LecturaDirecta>(
                                        definicion, std::span<const std::string_view>(r.lineas).subspan(1));
  // Values of numeric columns that read as NULL without being blank: said before the output, or
  // after it for the direct CSV, which counts them as it writes rather than read the file twice.
  auto avisa = [&](const std::vector<size_t>& cuentas) {
    for (const std::string& aviso : AvisosNoNumericos(definicion, cuentas)) err << aviso << "\n";
  };
  if (sql == o.valores.end() && !aFichero) {
    avisa(EscribeCsvDirecto(*directa, out));
    out.flush();
    return 0;
  }
  avisa(CuentaNoNumericos(*directa));
  if (sql == o.valores.end()) {
    Escribe(*directa, o, out, err);
    return 0;
  }
  Conexion con(ParametrosConexion{carpeta});
  conv::Consulta q(con, sql->second);
  Escribe(q, o, out, err);
  return 0;
}

}  // namespace conv::cli
