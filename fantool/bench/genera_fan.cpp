// fan-genera: writes a large synthetic FAN liquidation for benchmarks and samples.
//
//   fan-genera [-n LINEAS] [-s SEMILLA] [-d DUPLICADOS] [-a ANIO] [-t TIPO] [-o FICHERO]
//
// Companies (EMP, RZS), each with workers (TRA, AYN, then a DAT line per month with its EDL
// elements), the worker count (TCT) and the company totals (EDT, BA01 to TT92, worked out from the
// elements), between an ETI header and a closing ETF line. Months run over both half-years.
// DUPLICADOS is per thousand DAT lines: that share is written twice (positions 18-21 changed), and
// as many workers per thousand repeat an identifier. Output is deterministic for a seed.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Command-line settings; anio and tipo are joined with "0112" into one EMP field, which is why
// main checks their lengths.
struct Opciones {
  long lineas = 1000000;
  uint64_t semilla = 1;
  int duplicados = 2;
  std::string anio = "2008", tipo = "L03", fichero;
};

// A xorshift generator: each Siguiente shifts and xors the 64-bit state three times, so a given
// seed always yields the same sequence and the same file.
class Azar {
 public:
  explicit Azar(uint64_t s) : s_(s * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Siguiente() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  // Inclusive range by modulo, e.g. Entre(1, 12) adds 1 to Siguiente() % 12; b must not be below
  // a.
  int Entre(int a, int b) { return a + static_cast<int>(Siguiente() % static_cast<uint64_t>(b - a + 1)); }
  // True with a chance of n in a thousand: PorMil(150) holds for remainders 0 to 149.
  bool PorMil(int n) { return static_cast<int>(Siguiente() % 1000) < n; }

 private:
  uint64_t s_;
};

// A line being built: fields placed at 1-based positions, blanks in between.
class Linea {
 public:
  // The segment name fills positions 1-3, so fields start at position 4.
  explicit Linea(const char* segmento) : t_(segmento) {}
  // Pads with blanks up to the field's end before replacing, so fields may be placed in any order;
  // desde is 1-based and must be at least 1.
  Linea& Pon(size_t desde, const std::string& texto) {
    if (t_.size() < desde - 1 + texto.size()) t_.resize(desde - 1 + texto.size(), ' ');
    t_.replace(desde - 1, texto.size(), texto);
    return *this;
  }
  // Zero-pads to ancho characters; a negative value puts its "-" inside that width, and a wider
  // value is not cut.
  Linea& Num(size_t desde, int64_t valor, int ancho) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*" PRId64, ancho, valor);
    return Pon(desde, b);
  }
  // Pads with blanks, or cuts, to exactly n characters.
  Linea& Ancho(size_t n) {
    t_.resize(n, ' ');
    return *this;
  }
  const std::string& Texto() const { return t_; }

 private:
  std::string t_;
};

const char* const kApellidos[] = {"GARCIA",
                                  "MARTINEZ",
                                  "LOPEZ",
                                  "S\xC1NCHEZ",
                                  "P\xC9REZ",
                                  "G\xD3MEZ",
                                  "MART\xCDN",
                                  "JIM\xC9NEZ",
                                  "RUIZ",
                                  "HERN\xC1NDEZ",
                                  "D\xCD"
                                  "AZ",
                                  "MU\xD1OZ",
                                  "ALVAREZ",
                                  "ROMERO",
                                  "NAVARRO",
                                  "TORRES",
                                  "DOM\xCDNGUEZ",
                                  "V\xC1ZQUEZ"};
const char* const kNombres[] = {"ANTONIO",
                                "MAR\xCD"
                                "A",
                                "JOS\xC9",
                                "CARMEN",
                                "MANUEL",
                                "LAURA",
                                "JAVIER",
                                "ISABEL",
                                "DAVID",
                                "LUC\xCD"
                                "A",
                                "PABLO",
                                "ELENA",
                                "ROC\xCD"
                                "O",
                                "\xC1NGEL"};
const char* const kCnae[] = {"0113", "1071", "4120", "4321", "4711", "4941", "5610", "6201", "8121", "8690"};
const int kContratos[] = {100, 189, 200, 289, 401, 402, 408, 410, 421, 450, 501, 502, 510};

// One entry of a fixed array at random, its size N taken from the array's type.
template <size_t N>
const char* Uno(Azar& a, const char* const (&t)[N]) {
  return t[a.Siguiente() % N];
}

class Generador {
 public:
  Generador(const Opciones& o, std::FILE* f) : o_(o), f_(f), azar_(o.semilla) {}

  void Ejecuta() {
    // Companies are written until 40 lines of the target remain, which leaves room for the last
    // company's TCT and total lines and the ETF.
    Escribe(Linea("ETI").Pon(4, "FAN").Pon(7, "SISTEMA RED").Pon(30, o_.anio).Pon(34, "0112").Ancho(60));
    for (int empresa = 1; escritas_ < o_.lineas - 40; ++empresa) Empresa(empresa);
    // The closing count includes the ETF line itself, hence escritas_ + 1.
    Escribe(Linea("ETF").Num(4, escritas_ + 1, 9).Ancho(40));
  }

 private:
  // Every line ends in CR LF and is counted; the count drives both the stop tests and the ETF
  // total.
  void Escribe(const Linea& l) {
    std::fwrite(l.Texto().data(), 1, l.Texto().size(), f_);
    std::fwrite("\r\n", 1, 2, f_);
    ++escritas_;
  }

  // The sums are per company, cleared here so that Totales sees only this company's elements.
  void Empresa(int numero) {
    sumasBase_.clear();
    sumasDed_.clear();
    char clave[16];
    std::snprintf(clave, sizeof clave, "0111%02d%09d", azar_.Entre(1, 52), numero * 37 % 1000000000);
    Escribe(Linea("EMP")
                .Pon(4, clave)
                .Pon(19, std::string("EMPRESA ") + Uno(azar_, kApellidos) + " S.L.")
                .Pon(54, o_.anio + "0112" + o_.tipo)
                .Pon(65, "1")
                .Num(66, 20090000 + azar_.Entre(101, 1231), 8)
                .Ancho(80));
    Escribe(Linea("RZS")
                .Pon(4, std::string(Uno(azar_, kApellidos)) + " Y ASOCIADOS")
                .Pon(61, Uno(azar_, kCnae))
                .Ancho(75));
    const int trabajadores = azar_.Entre(3, 40);
    int tra = 0;
    // The line check here and in the month loop can end a company early near the target; tra
    // counts the workers actually written, for the TCT line.
    for (int t = 0; t < trabajadores && escritas_ < o_.lineas - 40; ++t, ++tra) Trabajador(numero, t);
    Escribe(Linea("TCT").Pon(4, "00001").Num(9, tra, 6).Ancho(30));
    Totales();
  }

  void Trabajador(int empresa, int t) {
    // A few workers repeat the previous identifier (for Level workers).
    const int id = azar_.PorMil(o_.duplicados) && t > 0 ? ultimoId_ : ++siguienteId_;
    ultimoId_ = id;
    char naf[13], dni[15];
    std::snprintf(naf, sizeof naf, "28%010d", (empresa * 7919 + t) % 1000000000);
    // dni holds 9 digits and a letter picked from the 23-letter string by id modulo 23; naf holds
    // 12 characters, both within their buffers.
    std::snprintf(dni, sizeof dni, "%09d%c", id, "TRWAGMYFPDXBNJZSQVHLCKE"[id % 23]);
    Escribe(Linea("TRA").Pon(4, naf).Pon(16, "1").Pon(20, dni).Pon(34, Uno(azar_, kApellidos)).Ancho(80));
    Escribe(Linea("AYN")
                .Pon(4, std::string(Uno(azar_, kApellidos)) + " " + Uno(azar_, kApellidos) + ", " +
                            Uno(azar_, kNombres))
                .Ancho(72));
    // A run of months, often crossing the middle of the year.
    const int desde = azar_.Entre(1, 12), hasta = std::min(12, desde + azar_.Entre(0, 8));
    // One contract per worker, shared by all its months.
    const int contrato = kContratos[azar_.Siguiente() % (sizeof kContratos / sizeof *kContratos)];
    // About 150 workers in a thousand get one of twelve letters at position 45; the rest get a
    // blank.
    const char ocupacion = azar_.PorMil(150) ? "abdefghuvwxy"[azar_.Entre(0, 11)] : ' ';
    for (int mes = desde; mes <= hasta && escritas_ < o_.lineas - 40; ++mes) {
      Linea dat("DAT");
      dat.Pon(4, "001")
          .Num(7, mes, 2)
          .Pon(9, o_.anio)
          .Num(13, mes, 2)
          .Pon(15, "01 ")
          .Num(18, 30, 4)
          .Pon(22, "0111")
          .Num(26, azar_.Entre(1, 11), 2)
          .Pon(28, "00000000")
          .Num(36, contrato, 3)
          .Pon(39, "100000")
          .Pon(45, std::string(1, ocupacion))
          .Pon(46, "000000000000000000000000")
          .Pon(70, "N")
          .Ancho(92);
      // A duplicated DAT is written twice, each copy followed by its own elements, so the sums and
      // therefore the totals count both copies.
      const int repeticiones = azar_.PorMil(o_.duplicados) ? 2 : 1;
      for (int r = 0; r < repeticiones; ++r) {
        // The second copy differs only in positions 18-21: a count from 1 to 29 instead of 30.
        if (r) dat.Num(18, azar_.Entre(1, 29), 4);
        Escribe(dat);
        Elementos();
      }
    }
  }

  // Writes one EDL element and adds its cents to the company's sums.
  void Elemento(const char* codigo, int64_t centimos) {
    Escribe(Linea("EDL")
                .Pon(4, codigo)
                .Pon(8, "000")
                .Num(11, centimos, 7)
                .Pon(18, "000000000000000000000000")
                .Ancho(52));
    // The code's last two digits give its number, e.g. "CD17" gives 17; codes starting with B go
    // to the base sums, the rest to the deduction sums.
    const int n = (codigo[2] - '0') * 10 + (codigo[3] - '0');
    (codigo[0] == 'B' ? sumasBase_ : sumasDed_)[n] += centimos;
  }

  void Elementos() {
    // BA00 and BA20 carry the same base in every DAT; BA02, BA22 and CD17 appear with chances of
    // 30%, 10% and 8%.
    const int64_t base = azar_.Entre(80000, 450000);  // 800 to 4,500 euros
    Elemento("BA00", base);
    Elemento("BA20", base);
    if (azar_.PorMil(300)) Elemento("BA02", azar_.Entre(1000, 60000));
    if (azar_.PorMil(100)) Elemento("BA22", azar_.Entre(1000, 30000));
    if (azar_.PorMil(80)) Elemento("CD17", azar_.Entre(500, 20000));
  }

  // operator[] yields 0 for an element never written, such as BA01 or CD03, which Elementos never
  // emits.
  int64_t SB(int n) { return sumasBase_[n]; }
  int64_t SD(int n) { return sumasDed_[n]; }

  // The cuota is written as its absolute value, the base as given.
  void Total(const char* codigo, int64_t base, const char* tipo, int64_t cuota) {
    Escribe(Linea("EDT")
                .Pon(4, codigo)
                .Pon(8, "000")
                .Num(11, base, 11)
                .Pon(22, tipo)
                .Num(31, std::llabs(cuota), 11)
                .Ancho(45));
  }

  void Totales() {
    const int64_t ba01 = SB(0) + SB(1), ba02 = SB(0) + SB(2), ba21 = SB(20) + SB(21), ba22 = SB(20) + SB(22);
    // Rate in hundredths of a percent, rounded half up: porc(100000, 2360) is (236000000 + 5000) /
    // 10000 = 23600 cents.
    const auto porc = [](int64_t b, int64_t centesimas) { return (b * centesimas + 5000) / 10000; };
    Total("BA01", ba01, "         ", 0);
    Total("BA02", ba02, "         ", 0);
    Total("BA21", ba21, "         ", 0);
    Total("BA22", ba22, "         ", 0);
    Total("CD01", 0, "         ", SD(1));
    Total("CD03", 0, "         ", SD(3));
    Total("CD17", 0, "         ", SD(17));
    // CA22 adds CD01, CD06 and CD17; only CD17 can be non-zero here.
    const int64_t ca01 = porc(ba01, 2360), ca02 = porc(ba21, 2360), ca22 = SD(1) + SD(6) + SD(17);
    const int64_t it = porc(ba21, 150), ims = porc(ba21, 140), ca50 = porc(ba02, 755),
                  ca57 = porc(ba22, 1200);
    // "T02360000" is the T marker, whole part 023 and decimals 60000, i.e. 23.60000%, the same
    // rate porc used for ca01.
    Total("CA01", ba01, "T02360000", ca01);
    Total("CA02", ba21, "T02360000", ca02);
    Total("CA22", 0, "         ", ca22);
    Total("CA30", 0, "         ", it + ims);
    Total("CA31", 0, "         ", it);
    Total("CA32", 0, "         ", ims);
    Total("CA50", ba02, "T00755000", ca50);
    Total("CA57", ba22, "T01200000", ca57);
    // CA60 would add deductions this generator never writes, so it is written as 0 and tt30 leaves
    // it out.
    Total("CA60", 0, "         ", 0);
    const int64_t tt10 = ca01 + ca02 - ca22, tt20 = it + ims - SD(3), tt30 = ca50 + ca57;
    Total("TT10", 0, "         ", tt10);
    Total("TT20", 0, "         ", tt20);
    Total("TT30", 0, "         ", tt30);
    // TT91 and TT92 carry the same grand total.
    Total("TT91", 0, "         ", tt10 + tt20 + tt30);
    Total("TT92", 0, "         ", tt10 + tt20 + tt30);
  }

  // Held by reference, so the Opciones must outlive the Generador.
  const Opciones& o_;
  std::FILE* f_;
  Azar azar_;
  long escritas_ = 0;
  // Identifiers count up from siguienteId_; ultimoId_ keeps the last one handed out so a worker
  // can repeat it.
  int siguienteId_ = 10000000, ultimoId_ = 0;
  std::map<int, int64_t> sumasBase_, sumasDed_;
};

int Uso() {
  std::fprintf(stderr,
               "Uso: fan-genera [-n LINEAS] [-s SEMILLA] [-d DUPLICADOS_POR_MIL] [-a A\xC3\x91O] [-t TIPO] "
               "[-o FICHERO]\n");
  return 2;
}

}  // namespace

// Every option takes a value; -h or --help prints the usage and returns 0, while an unknown option
// or a missing value returns 2.
int main(int argc, char** argv) {
  Opciones o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-h" || a == "--help") return Uso(), 0;
    if (i + 1 >= argc) return Uso();
    const char* v = argv[++i];
    if (a == "-n")
      o.lineas = std::atol(v);
    else if (a == "-s")
      o.semilla = std::strtoull(v, nullptr, 10);
    else if (a == "-d")
      o.duplicados = std::atoi(v);
    else if (a == "-a")
      o.anio = v;
    else if (a == "-t")
      o.tipo = v;
    else if (a == "-o")
      o.fichero = v;
    else
      return Uso();
  }
  // At least 100 lines, since Ejecuta keeps 40 in reserve; year and type need 4 and 3 characters
  // for the EMP field.
  if (o.lineas < 100 || o.anio.size() != 4 || o.tipo.size() != 3) return Uso();
  // Without -o the file goes to standard output.
  std::FILE* f = o.fichero.empty() ? stdout : std::fopen(o.fichero.c_str(), "wb");
  if (!f) {
    std::perror(o.fichero.c_str());
    return 1;
  }
  // A 1 MiB fully buffered stream; static, so it stays valid until fclose and off the stack.
  static char buffer[1 << 20];
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  Generador(o, f).Ejecuta();
  // fclose flushes the buffer, so a failed final write is reported here.
  if (std::fclose(f) != 0) {
    std::perror(o.fichero.c_str());
    return 1;
  }
  return 0;
}
