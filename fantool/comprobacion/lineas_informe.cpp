/*
 * Holds the report's fixed texts and the table of totals a FAN file presents. Reads a total line's
 * base and cuota from their euro and cent pieces, and formats report rows. Pon stores a slot's raw
 * values; the slot's text is built only on the first operator[] after that and then cached. Vacia
 * marks every slot empty and already written, so a slot left untouched reads as an empty string.
 * LineaPresentada takes a presented total line into a slot, and LeeImportesPresentados reads the
 * same line into whole cents for diferencias.cpp.
 */
#include "fantool/comprobacion/lineas_informe.h"

#include <cstring>

#include "fantool/comprobacion/relleno.h"
#include "fantool/core/campos.h"

namespace fan {

namespace {

// Each amount is padded to 15 characters, with kEntreImportes (five spaces) between base and
// cuota. Calculated rows and presented slots share this layout.
constexpr size_t kAnchoImporte = 15;
constexpr std::string_view kEntreImportes = "     ";

// An amount of a total line: whole euros at one piece, cents at the next.
struct PiezasImporte {
  const DefCampo& euros;
  const DefCampo& centimos;
};
constexpr PiezasImporte kBaseTotal{campo::kBaseTotalEuros, campo::kBaseTotalCentimos};
constexpr PiezasImporte kCuotaTotal{campo::kCuotaTotalEuros, campo::kCuotaTotalCentimos};

// Whole euros plus cents; each part that does not convert counts as 0. The sum is formed in
// extended precision and stored as a double.
double LeeEuros(std::string_view linea, PiezasImporte p) {
  // With 1234 in the euros piece and 56 in the cents piece, the result is 1234 + 56/100 = 1234.56.
  const long double euros = LeeEnteroOCero(p.euros.De(linea));
  const long double centimos = LeeEnteroOCero(p.centimos.De(linea));
  return static_cast<double>(euros + centimos / 100.0L);
}

int64_t LeeCentimos(std::string_view linea, PiezasImporte p) {
  // Whole cents with no floating point: 1234 euros and 56 cents give 123456.
  return int64_t{LeeEnteroOCero(p.euros.De(linea))} * 100 + LeeEnteroOCero(p.centimos.De(linea));
}

}  // namespace

const std::string_view kCabeceraPresentado1 = "**** PRESENTADO ****";
const std::string_view kCabeceraPresentado2 =
    "CONCEPTO                                                                   BASE               CUOTA";
const std::string_view kCabeceraPresentado3 =
    "----------------------------------------------------------------   ------------         -----------";
const std::string_view kCabeceraCalculado1 = "**** CALCULADO ****";
const std::string_view kCabeceraCalculado2 =
    "CONCEPTO                                                                    BASE              CUOTA";
const std::string_view kCabeceraCalculado3 =
    "-----------------------------------------------------------------   ------------        -----------";

// diferencias.cpp indexes its presented amounts by position in this array, so each entry's place
// is part of that indexing. BuscaTotalPresentado matches on the third field.
const std::array<TotalPresentado, 16> kTotalesPresentados = {{
    {"010", 500, "CA01", "CONTINGENCIAS COMUNES ................."},
    {"020", 509, "CA02", "CONTING.COM.COTIZ.EMPRESARIAL ........."},
    {"030", 563, "CA22", "COMPENSACION IT ENFERMEDAD COMUN ......"},
    {"040", 598, "TT10", "LIQUIDO CONTINGENCIAS COMUNES ........."},
    {"050", 601, "CA31", "IT DE ACCIDENTES DE TRABAJO ..........."},
    {"060", 611, "CA32", "IMS DE ACCIDENTES DE TRABAJO .........."},
    {"070", 663, "CD03", "COMP.IT POR ACCIDENTE DE TRABAJO ......"},
    {"080", 698, "CA30", "LIQUIDO DE ACCIDENTES DE TRABAJO ......"},
    {"100", 702, "CA52", "CUOTAS POR FOGASA AGRARIOS EN IT ......"},
    {"110", 701, "CA51", "CUOTAS POR DESEMPLEO AGRARIOS EN IT ..."},
    {"120", 700, "CA50", "CUOTAS DE OTRAS COTIZACIONES .........."},
    {"130", 200, "CA57", "COT.EMPR - CUOTA DE OTRAS COTIZACIONES."},
    {"140", 760, "CA60", "BONIF.Y SUBVENC.CON CARGO AL INEM......"},
    {"150", 777, "TT20", "LIQUIDO AT Y EP ......................."},
    {"160", 798, "TT30", "LIQUIDO DE OTRAS COTIZACIONES ........."},
    {"170", 998, "TT91", "LIQUIDO DE TOTALES ...................."},
}};

const TotalPresentado* BuscaTotalPresentado(std::string_view codigo) {
  // Every total line asks: its code is compared as one four-byte word, not through a call.
  if (codigo.size() == 4) {
    for (const auto& t : kTotalesPresentados)
      if (t.codigo.size() == 4 && std::memcmp(t.codigo.data(), codigo.data(), 4) == 0) return &t;
    return nullptr;
  }
  // Codes of any other length are compared as whole views.
  for (const auto& t : kTotalesPresentados)
    if (t.codigo == codigo) return &t;
  return nullptr;
}

std::string LineaCalculada(std::string_view etiqueta, double base, double cuota, uf::Separadores sep) {
  // A row with both amounts zero becomes an empty string, so it adds nothing to the report.
  if (base == 0.0 && cuota == 0.0) return {};
  // The label is padded with dots to 64 columns before the two amounts.
  std::string out = RellenaDerecha(etiqueta, 64, '.');
  out += FormateaImporte(base, kAnchoImporte, ' ', sep);
  out += kEntreImportes;
  out += FormateaImporte(cuota, kAnchoImporte, ' ', sep);
  out += "\r\n";
  return out;
}

// An empty text marked as written makes operator[] return an empty string without rebuilding it.
void TablaPresentada::Vacia() {
  for (auto& h : huecos_) {
    h.vacio = true;
    h.escrito = true;
    h.texto.clear();
  }
}

void TablaPresentada::Pon(int hueco, int casilla, std::string_view etiqueta, std::string_view codigo,
                          double base, double cuota, uf::Separadores sep) {
  // Slot numbers outside 1..kHuecos are ignored, so a line number field that reads as 0 writes
  // nothing.
  if (hueco < 1 || hueco > kHuecos) return;
  Hueco& h = huecos_[hueco - 1];
  // A slot whose amounts are both zero still stores its values, but it reads as empty text.
  h.vacio = base == 0.0 && cuota == 0.0;
  h.casilla = casilla;
  h.etiqueta = etiqueta;
  h.codigo = codigo;
  h.base = base;
  h.cuota = cuota;
  h.sep = sep;
  // Clearing escrito makes the next operator[] rebuild this slot's text.
  h.escrito = false;
}

const std::string& TablaPresentada::operator[](int hueco) const {
  // at() checks the index. The slot's text and flag change inside this const method, acting as a
  // cache.
  const Hueco& h = huecos_.at(hueco - 1);
  if (!h.escrito) {
    h.texto.clear();
    if (!h.vacio) {
      // The row reads: casilla, a space, the label dotted to 52 columns, the code in parentheses,
      // then base and cuota in 15-character columns.
      h.texto = std::to_string(h.casilla);
      h.texto += ' ';
      h.texto += RellenaDerecha(h.etiqueta, 52, '.');
      h.texto += " (";
      h.texto += h.codigo;
      h.texto += ") ";
      h.texto += FormateaImporte(h.base, kAnchoImporte, ' ', h.sep);
      h.texto += kEntreImportes;
      h.texto += FormateaImporte(h.cuota, kAnchoImporte, ' ', h.sep);
    }
    h.escrito = true;
  }
  return h.texto;
}

void LineaPresentada(TablaPresentada& tabla, std::string_view numeroLinea, int casilla,
                     std::string_view etiqueta, std::string_view linea, uf::Separadores sep) {
  // The line-number text picks the slot, and base and cuota are read as euros with their cents
  // added.
  tabla.Pon(LeeEnteroOCero(numeroLinea), casilla, etiqueta, campo::kEdtCodigoElemento.De(linea),
            LeeEuros(linea, kBaseTotal), LeeEuros(linea, kCuotaTotal), sep);
}

ImportesPresentados LeeImportesPresentados(std::string_view linea) {
  // Reads the same pieces as LineaPresentada, but as whole cents, so diferencias.cpp compares
  // amounts exactly.
  return {LeeCentimos(linea, kBaseTotal), LeeCentimos(linea, kCuotaTotal)};
}

}  // namespace fan
