// vistrel-cli atrasos FICHERO: Split arrears. Prints the refusal the window would show (type, year,
// a result that would overwrite the input) or, after a split, the closing text and the two files
// written, one per line; nothing when the data fall in one half-year only.
#include "fantool/atrasos/atrasos.h"
#include "fantool/cli/orden_comun.h"
#include "fantool/cli/vistrel_cli.h"

namespace fan::cli {

int OrdenAtrasos(const std::vector<std::string>& args, std::ostream& out, std::ostream& /*err*/) {
  if (args.size() != 1) throw uf::ErrorUso("uso: vistrel-cli atrasos FICHERO");
  const auto fichero = AbreFAN(args[0]);
  const ResultadoAtrasos r = AtrasosPartidos(*fichero);
  switch (r.estado) {
    case EstadoAtrasos::kUnSemestre:
      break;
    case EstadoAtrasos::kDividido:
      ImprimeCaja(out, r.texto);
      out << r.fichero1 << '\n' << r.fichero2 << '\n';
      break;
    case EstadoAtrasos::kTipoIncorrecto:
    case EstadoAtrasos::kAnioIncorrecto:
    case EstadoAtrasos::kSobrescribe:
      ImprimeCaja(out, r.texto);
      break;
  }
  return kSalidaBien;
}

}  // namespace fan::cli
