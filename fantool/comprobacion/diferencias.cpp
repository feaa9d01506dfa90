/*
 * Cuts a FAN file into one block per company, runs the check's scan over each block and compares
 * every presented total with the figure computed for it; the result can be written out as CSV.
 * CalculaDiferencias makes a single pass. Each line is first checked as an EMP line, an RZS line
 * or a known total line, and only then handed to the current block's Recorrido. So an RZS line
 * closes the previous block and is the first line scanned for the new one. Cierra turns a finished
 * block into rows, and DiferenciasCSV writes them through CentimosCSV and AnadeCampoCSV.
 */
#include "fantool/comprobacion/diferencias.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "fantool/comprobacion/calculo.h"
#include "fantool/comprobacion/lineas_informe.h"
#include "fantool/core/campos.h"
#include "shared/core/codigos.h"
#include "shared/core/recorte.h"

namespace fan {

namespace {

// Euros of the check as whole cents (its amounts are sums of cents rounded to cents).
int64_t Centimos(double euros) { return std::llround(euros * 100.0); }

// One company's lines: its scan, and the presented amounts of each known total, the last one of
// each code read within the block.
struct Bloque {
  size_t primeraLinea;
  std::string empresa;
  TablaPresentada tabla;
  // Emplaced once the block exists, bound to the block's own tabla and given no debug dialogs.
  std::optional<Recorrido> recorrido;
  // Indexed by position in kTotalesPresentados. An entry stays empty until a line of that total is
  // read in the block.
  std::array<std::optional<ImportesPresentados>, kTotalesPresentados.size()> presentados;
};

void Cierra(Bloque& b, std::vector<BloqueDiferencias>& salida) {
  // CalculaDiferencias emplaces recorrido before a block receives any line, so it is set here.
  const TotalesRecorrido& t = b.recorrido->Totales();
  const Conceptos c = CalculaConceptos(t);
  const Totales tt = CalculaTotales(t, c);
  struct Comparado {
    std::string_view codigo;
    bool base;
    double calculado;
  };
  // The order of this list is the row order of the output, before the differing rows are moved to
  // the front.
  const Comparado comparados[] = {
      {"CA01", true, c.CA01.base},   {"CA01", false, c.CA01.cuota}, {"CA02", true, c.CA02.base},
      {"CA02", false, c.CA02.cuota}, {"CA22", false, c.CA22.cuota}, {"TT10", false, tt.TT10},
      {"CA31", false, c.CA31.cuota}, {"CA32", false, c.CA32.cuota}, {"CA30", false, c.CA30.cuota},
      {"CA50", true, c.CA50.base},   {"CA50", false, c.CA50.cuota}, {"CA57", true, c.CA57.base},
      {"CA57", false, c.CA57.cuota}, {"CA60", false, c.CA60.cuota}, {"TT20", false, tt.TT20},
      {"TT30", false, tt.TT30},      {"TT91", false, tt.TT91},
  };
  BloqueDiferencias r;
  r.primeraLinea = b.primeraLinea;
  r.empresa = b.empresa;
  for (const Comparado& k : comparados) {
    // Every code listed here is in kTotalesPresentados, so total is never null. Its offset from
    // data() is the index into presentados.
    const TotalPresentado* total = BuscaTotalPresentado(k.codigo);
    const auto& presentado = b.presentados[total - kTotalesPresentados.data()];
    // A total that the block never presented gives no row.
    if (!presentado) continue;
    FilaDiferencia f;
    f.codigo = total->codigo;
    f.importe = k.base ? "base" : "cuota";
    f.concepto = uf::RecortaDerecha(total->etiqueta, uf::Blancos(". "));
    // TT entries are marked as cuota, so their presented amount is the one read from the cuota
    // field.
    f.presentado = k.base ? presentado->base : presentado->cuota;
    f.calculado = Centimos(k.calculado);
    r.filas.push_back(f);
  }
  if (r.filas.empty()) return;
  // Rows that differ move to the front. stable_partition keeps report order within the differing
  // rows and within the matching rows.
  std::stable_partition(r.filas.begin(), r.filas.end(), [](const FilaDiferencia& f) { return f.Marcada(); });
  salida.push_back(std::move(r));
}

void AnadeCampoCSV(std::string& out, std::string_view texto) {
  // A field is quoted only if it holds a comma, quote, CR or LF. Inner quotes are doubled, so a"b
  // becomes "a""b".
  if (texto.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += texto;
    return;
  }
  out += '"';
  for (const char ch : texto) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

}  // namespace

size_t BloqueDiferencias::Marcadas() const {
  return static_cast<size_t>(
      std::count_if(filas.begin(), filas.end(), [](const auto& f) { return f.Marcada(); }));
}

std::vector<BloqueDiferencias> CalculaDiferencias(const FuenteLineas& fuente) {
  std::vector<BloqueDiferencias> salida;
  // The amounts are compared in cents; the separators only shape texts nobody reads here.
  const uf::Separadores sep{',', '.'};
  auto bloque = std::make_unique<Bloque>();
  bloque->primeraLinea = 1;
  bloque->recorrido.emplace(bloque->tabla, sep);
  bool hayEmpresa = false;  // the current block has met its RZS line
  std::string ultimaEmpresa;
  size_t numero = 0;
  fuente([&](std::string_view linea) {
    ++numero;
    // The block keeps the first company key it meets. ultimaEmpresa keeps the latest key, to name
    // a block opened by the next RZS line.
    if (Segmento(linea) == "EMP") {
      ultimaEmpresa = uf::Recorta(campo::kClaveEmpresa.De(linea), uf::kEspacio);
      if (bloque->empresa.empty()) bloque->empresa = ultimaEmpresa;
    } else if (Segmento(linea) == "RZS") {
      // The first RZS line only marks the block. From the second one on, each RZS line closes the
      // current block and opens a new one at this line number.
      if (hayEmpresa) {
        Cierra(*bloque, salida);
        bloque = std::make_unique<Bloque>();
        bloque->primeraLinea = numero;
        bloque->empresa = ultimaEmpresa;
        bloque->recorrido.emplace(bloque->tabla, sep);
      }
      hayEmpresa = true;
    } else if (const TotalPresentado* total = TotalDeLinea(linea)) {
      // A later line of the same total overwrites the amounts read earlier in the block.
      bloque->presentados[total - kTotalesPresentados.data()] = LeeImportesPresentados(linea);
    }
    // Every line, EMP and RZS lines included, reaches the scan after the bookkeeping above.
    bloque->recorrido->Linea(linea);
  });
  // The last block has no RZS line after it, so it is closed when the source ends.
  Cierra(*bloque, salida);
  return salida;
}

std::string CentimosCSV(int64_t centimos) {
  // The magnitude is taken in uint64_t, so even INT64_MIN has one without overflow. For example,
  // -5 gives 5 and prints as -0.05.
  const uint64_t absoluto =
      centimos < 0 ? 0 - static_cast<uint64_t>(centimos) : static_cast<uint64_t>(centimos);
  std::string out = centimos < 0 ? "-" : "";
  out += std::to_string(absoluto / 100);
  out += '.';
  // Always two cent digits: 1207 prints as 12.07.
  out += static_cast<char>('0' + absoluto % 100 / 10);
  out += static_cast<char>('0' + absoluto % 10);
  return out;
}

std::string DiferenciasCSV(const std::vector<BloqueDiferencias>& bloques) {
  std::string out = "empresa,linea,codigo,importe,concepto,presentado,calculado,diferencia\n";
  for (const BloqueDiferencias& b : bloques) {
    for (const FilaDiferencia& f : b.filas) {
      // The company key is stored as Windows-1252 bytes and converted to UTF-8, then quoted if
      // needed.
      AnadeCampoCSV(out, uf::AUtf8(b.empresa, uf::CodePage::kCp1252));
      out += ',';
      // The block's first line number is repeated on each of its rows.
      out += std::to_string(b.primeraLinea);
      out += ',';
      out += f.codigo;
      out += ',';
      out += f.importe;
      out += ',';
      AnadeCampoCSV(out, f.concepto);
      out += ',';
      out += CentimosCSV(f.presentado);
      out += ',';
      out += CentimosCSV(f.calculado);
      out += ',';
      out += CentimosCSV(f.Diferencia());
      out += '\n';
    }
  }
  return out;
}

}  // namespace fan
