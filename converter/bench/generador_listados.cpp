// Writes a large synthetic listing: the spooler's 8-byte prefix, then pages of 60 lines, each with
// a page header ("Pag.-" line, a "Desde" line, the column titles between ruling lines) and data
// lines of a dozen fixed columns (codes, CP850 names, dates, amounts like 1.234,56).
//
//   generador_listados SALIDA MEGAS [semilla]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// A page is 60 lines and its header takes five of them: the form-feed title line, "Desde", a
// ruling, the titles and a second ruling. That is why the data loop counts from 5, which leaves 55
// rows per page.
constexpr int kLineasPagina = 60;

// The data loop picks a name with azar() % 8, so this table must keep exactly eight entries.
// Literals are split after a hex escape so that a following letter such as A or E is not read as
// part of the escape.
const char* const kNombres[] = {
    "P\x90REZ GARC\xD6"
    "A, ANA",
    "NU\xA5"
    "EZ L\xE0PEZ, LUIS",
    "MART\xD6NEZ RUIZ, EVA",
    "G\xE0MEZ SANZ, JOS\x90",
    "D\xD6"
    "AZ MORENO, PILAR",
    "ALONSO GIL, MAR\xD6"
    "A",
    "MU\xA5OZ ROMERO, JUAN",
    "IBA\xA5"
    "EZ VEGA, ROC\xD6O"};
// The data loop picks a section with azar() % 5, so this table must keep exactly five entries.
const char* const kSecciones[] = {"ALMACEN", "VENTAS", "ADMON", "TALLER", "REPARTO"};

// 1234567 cents -> "12.345,67", right-aligned in "ancho".
std::string Importe(long long centimos, int ancho) {
  const bool negativo = centimos < 0;
  // The sign is removed first so that both the grouping and the %02lld cents see only digits. For
  // example, -5 becomes "-0,05".
  if (negativo) centimos = -centimos;
  std::string entero = std::to_string(centimos / 100);
  std::string agrupado;
  for (size_t i = 0; i < entero.size(); ++i) {
    // A dot goes before each digit that has a multiple of three digits from it to the end. For
    // "12345" that happens only at i=2 (5-2=3), which gives "12.345". Skipping i=0 stops "123456"
    // from starting with a dot.
    if (i > 0 && (entero.size() - i) % 3 == 0) agrupado += '.';
    agrupado += entero[i];
  }
  char dec[8];
  std::snprintf(dec, sizeof dec, ",%02lld", centimos % 100);
  std::string s = (negativo ? "-" : "") + agrupado + dec;
  // Padding is added on the left only. A string already wider than "ancho" is returned whole and
  // is never cut.
  if (static_cast<int>(s.size()) < ancho) s.insert(0, static_cast<size_t>(ancho) - s.size(), ' ');
  return s;
}

// resize pads with spaces or truncates, so the result is exactly "ancho" bytes and the fixed
// columns stay aligned.
std::string Relleno(std::string s, int ancho) {
  s.resize(static_cast<size_t>(ancho), ' ');
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "uso: generador_listados SALIDA MEGAS [semilla]\n");
    return 2;
  }
  // The target is in bytes. atoll gives 0 for a non-number, and then no page is written and the
  // output holds only the prefix.
  const long long objetivo = std::atoll(argv[2]) * 1024LL * 1024LL;
  // Without a third argument the seed is fixed at 1.
  std::mt19937_64 azar(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  const std::string regla(150, '-');
  // The titles stand over their columns: text ones to the left, numbers to the right.
  char titulo[256];
  std::snprintf(titulo, sizeof titulo, "%-6s %-24s %-10s %-10s %8s %11s %14s %12s %14s %-12s %-2s %s",
                "Codigo", "Empleado", "Seccion", "Fecha", "Cant", "Precio", "Importe", "IVA", "Total",
                "Cuenta", "Tp", "Observaciones");
  // The block starts with the spooler prefix so that it comes before the first page's form feed.
  std::string bloque = "\x1B@PRN001";
  long long escritos = 0;
  long long fila = 0;
  // "escritos" grows only when a block is flushed, so the loop can stop only right after a flush.
  // The file therefore reaches at least the target, in steps of just over 1 MiB.
  for (int pagina = 1; escritos < objetivo; ++pagina) {
    char cabecera[200];
    // The page number is right-aligned in six places after "Pag.-", on the same line as the form
    // feed that starts the page.
    std::snprintf(cabecera, sizeof cabecera,
                  "\fEMPRESA DE DEMOSTRACION, S.A.                 LISTADO DE VENTAS POR EMPLEADO"
                  "                       Pag.- %6d",
                  pagina);
    bloque += cabecera;
    bloque += "\r\n  Desde 01/01/2026 hasta 31/12/2026\r\n" + regla + "\r\n" + std::string(titulo) + "\r\n" +
              regla + "\r\n";
    for (int i = 5; i < kLineasPagina; ++i, ++fila) {
      const long long cantidad = static_cast<long long>(azar() % 5000);
      const long long precio = static_cast<long long>(azar() % 1000000);
      // Integer division truncates at each step. For example, cantidad 3 and precio 12345 give
      // importe 370, and iva is then 370*21/100 = 77.
      const long long importe = cantidad * precio / 100;
      const long long iva = importe * 21 / 100;
      char linea[400];
      // The field widths match the title line: 11, 14, 12 and 14 for the amounts, and twelve
      // zero-padded digits for the account. The type is two characters, and "REVISAR" appears only
      // when azar() % 4 is 0.
      std::snprintf(linea, sizeof linea, "%06lld %s %s %02d/%02d/2026 %8lld %s %s %s %s %012llu %s %s\r\n",
                    fila % 1000000, Relleno(kNombres[azar() % 8], 24).c_str(),
                    Relleno(kSecciones[azar() % 5], 10).c_str(), static_cast<int>(azar() % 28 + 1),
                    static_cast<int>(azar() % 12 + 1), cantidad, Importe(precio, 11).c_str(),
                    Importe(importe, 14).c_str(), Importe(iva, 12).c_str(),
                    Importe(importe + iva, 14).c_str(),
                    static_cast<unsigned long long>(azar() % 1000000000000ULL), azar() % 2 ? "A " : "B ",
                    azar() % 4 ? "" : "REVISAR");
      bloque += linea;
    }
    // The block size is checked once per page, so each write holds whole pages.
    if (bloque.size() > (1 << 20)) {
      std::fwrite(bloque.data(), 1, bloque.size(), f);
      escritos += static_cast<long long>(bloque.size());
      bloque.clear();
    }
  }
  // After the loop this block is empty unless the target was 0 or less. In that case it is the
  // prefix alone.
  std::fwrite(bloque.data(), 1, bloque.size(), f);
  // The exit code depends on whether fclose succeeds, so a failure on the final flush returns 1.
  return std::fclose(f) == 0 ? 0 : 1;
}
