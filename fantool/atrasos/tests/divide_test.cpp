#include "fantool/atrasos/divide.h"

#include <gtest/gtest.h>

#include "fantool/atrasos/tests/lineas_prueba.h"
#include "fantool/core/campos.h"
#include "shared/core/error.h"

namespace fan {
namespace {

using namespace prueba;
using Lineas = std::vector<std::string>;

struct Division {
  Lineas uno, dos;
};

Division Divide(const Lineas& entrada) {
  Memoria m1, m2;
  DivideAtrasos(ListaFAN::DesdeLineas(entrada), m1, m2);
  return {m1.lineas, m2.lineas};
}

// Every routing case in one table: the input, and what each output must hold.
TEST(DivideAtrasos, Encaminamiento) {
  const std::string tra1 = Tra("TRABAJADOR01"), tra2 = Tra("TRABAJADOR02"), tra3 = Tra("TRABAJADOR03");
  const std::string eti = LineaFAN("ETI").En(4, "ETIQUETA"), dba = LineaFAN("DBA").En(4, "BANCO");
  const std::string tyf = LineaFAN("TYF").En(4, "TOTALES 123"), etf = LineaFAN("ETF").En(4, "FIN");
  const std::string rzs = Rzs("01");
  const std::string d03 = Dat("03"), d09 = Dat("09"), d05 = Dat("05"), d08 = Dat("08"), d00 = Dat("00");
  const std::string d13 = Dat("13");
  const std::string e1 = Edl("BA01", "0000100"), e2 = Edl("BA01", "0000200"), e3 = Edl("CD01", "0000010");
  const std::string ayn = Ayn();
  const std::string tct1 = Tct("000001"), tct2 = Tct("000002");
  const struct {
    const char* nombre;
    Lineas entrada, uno, dos;
  } casos[] = {
      {"first half only", {tra1, ayn, d03, e1, Tct()}, {tra1, ayn, d03, e1, Tct("000001")}, {Tct("000000")}},
      {"both halves",
       {tra1, ayn, d05, e1, e3, d08, e2, Tct()},
       {tra1, ayn, d05, e1, e3, Tct("000001")},
       {tra1, ayn, d08, e2, Tct("000001")}},
      {"months 00 and 13 reach neither output; EDL lines follow the last valid month",
       {tra1, ayn, d00, e1, d03, e2, d13, e3, Tct()},
       {tra1, ayn, d03, e2, e3, Tct("000001")},
       {Tct("000000")}},
      {"EDL before any DAT line of the worker",
       {tra1, ayn, e1, d09, e2, tra2, ayn, d00, e3, Tct()},
       {Tct("000000")},
       {tra1, ayn, d09, e2, Tct("000001")}},
      {"DAT and EDL lines before the first TRA line",
       {d03, e1, d09, tra1, ayn, d03, e2, Tct()},
       {tra1, ayn, d03, e2, Tct("000001")},
       {Tct("000000")}},
      {"three workers: two in the first half, all three in the second",
       {tra1, ayn, d03, d09, tra2, ayn, d09, tra3, ayn, d05, d08, Tct()},
       {tra1, ayn, d03, tra3, ayn, d05, Tct("000002")},
       {tra1, ayn, d09, tra2, ayn, d09, tra3, ayn, d08, Tct("000003")}},
      {"worker without a TCT line after it is lost",
       {tra1, ayn, d03, tct2, tra2, ayn, d03, d09},
       {tra1, ayn, d03, Tct("000001")},
       {Tct("000000")}},
      {"copied lines and unknown segments",
       {eti, rzs, "XYZ lo que sea", tra1, ayn, d03, dba, Tct(), tyf, etf, "", "ED"},
       {eti, rzs, dba, tra1, ayn, d03, Tct("000001"), tyf, etf},
       {eti, rzs, dba, Tct("000000"), tyf, etf}},
      {"a TCT line keeps a short group, which a stray DAT line after it completes",
       {tra1, ayn, d03, Tct(), d09, tra2, ayn, d03, Tct()},
       {tra1, ayn, d03, Tct("000001"), tra2, ayn, d03, Tct("000002")},
       {Tct("000000"), tra1, ayn, d09, Tct("000001")}},
      {"the counts run on over a second TCT line of the same company",
       {tra1, ayn, d03, tct1, tra2, ayn, d03, d09, tct1},
       {tra1, ayn, d03, Tct("000001"), tra2, ayn, d03, Tct("000002")},
       {Tct("000000"), tra2, ayn, d09, Tct("000001")}},
  };
  for (const auto& c : casos) {
    const Division d = Divide(c.entrada);
    EXPECT_EQ(d.uno, c.uno) << c.nombre;
    EXPECT_EQ(d.dos, c.dos) << c.nombre;
  }
}

TEST(DivideAtrasos, PeriodoDeLaEmpresa) {
  const std::string emp = Emp("2011", "0112");
  const Division d = Divide({emp});
  ASSERT_EQ(d.uno.size(), 1u);
  ASSERT_EQ(d.dos.size(), 1u);
  std::string esperado1 = emp, esperado2 = emp;
  esperado1.replace(57, 4, "0106");
  esperado2.replace(57, 4, "0712");
  EXPECT_EQ(d.uno[0], esperado1);
  EXPECT_EQ(d.dos[0], esperado2);

  // Short lines: the new characters go at the end, nothing is padded.
  const std::string corta(59, 'x');
  const Division c = Divide({"EMP" + corta.substr(3)});
  EXPECT_EQ(c.uno[0], "EMP" + corta.substr(3, 54) + "xx06");
  EXPECT_EQ(c.dos[0], "EMP" + corta.substr(3, 54) + "07");
  EXPECT_EQ(Divide({"EMP"}).uno[0], "EMP06");
}

TEST(DivideAtrasos, LineaTCTCorta) {
  const Division d = Divide({Tra("T1"), Ayn(), Dat("01"), "TCT"});
  EXPECT_EQ(d.uno.back(), "TCT000001");
}

// Several companies: each TCT line and each set of totals covers its own company's workers.
TEST(DivideAtrasos, VariasEmpresas) {
  const Lineas entrada = {
      Emp(),
      Rzs("01"),
      Tra("A1"),
      Ayn(),
      Dat("03"),
      Edl("BA00", "0100000"),
      Dat("09"),
      Edl("BA00", "0200000"),
      Tra("A2"),
      Ayn(),
      Dat("04"),
      Edl("BA00", "0010000"),
      Tct(),
      Edt("BA01"),
      Edt("CA30"),
      Emp(),
      Rzs("02"),
      Tra("B1"),
      Ayn(),
      Dat("10"),
      Edl("BA00", "0300000"),
      Tct(),
      Edt("BA01"),
      Edt("CA30"),
  };
  const Division d = Divide(entrada);
  auto campo = [](const Lineas& l, const char* seg, int n, size_t pos, size_t largo) {
    for (const auto& x : l)
      if (x.compare(0, 3, seg) == 0 && n-- == 0) return std::string(Campo(x, pos, largo));
    return std::string("(missing)");
  };
  EXPECT_EQ(campo(d.uno, "TCT", 0, 9, 6), "000002");
  EXPECT_EQ(campo(d.dos, "TCT", 0, 9, 6), "000001");
  EXPECT_EQ(campo(d.uno, "TCT", 1, 9, 6), "000000") << "second company has no first-half worker";
  EXPECT_EQ(campo(d.dos, "TCT", 1, 9, 6), "000001");
  EXPECT_EQ(campo(d.uno, "EDT", 0, 11, 11), "00000110000");
  EXPECT_EQ(campo(d.dos, "EDT", 0, 11, 11), "00000200000");
  EXPECT_EQ(campo(d.uno, "EDT", 2, 11, 11), "00000000000");
  EXPECT_EQ(campo(d.dos, "EDT", 2, 11, 11), "00000300000") << "only the second company's bases";
  // CA30: rates of "01" are 150 + 110 = 260 and of "02" 225 + 290 = 515 hundredths of a percent.
  EXPECT_EQ(campo(d.uno, "EDT", 1, 31, 11), Ceros(2600 + 260, 11));
  EXPECT_EQ(campo(d.dos, "EDT", 1, 31, 11), Ceros(5200, 11));
  EXPECT_EQ(campo(d.dos, "EDT", 3, 31, 11), Ceros(15450, 11));
}

// A line and its CR LF land byte for byte at every length, short and long, whatever stands
// around them; nothing before or after them is touched.
TEST(CopiaConSalto, CadaLargo) {
  std::string origen;
  for (int i = 0; i < 400; ++i) origen += static_cast<char>('!' + i * 7 % 90);
  for (size_t largo = 0; largo <= 300; ++largo) {
    for (size_t desde : {0, 1, 5, 31}) {
      std::string destino(400, '#');
      const std::string_view linea(origen.data() + desde, largo);
      char* fin = CopiaConSalto(destino.data() + 3, linea);
      ASSERT_EQ(fin, destino.data() + 3 + largo + 2) << largo;
      ASSERT_EQ(destino, "###" + std::string(linea) + "\r\n" + std::string(400 - 5 - largo, '#')) << largo;
    }
  }
}

// An output of bytes that keeps what it is handed.
struct EnBytes : SalidaBytes {
  explicit EnBytes(size_t bloque) : SalidaBytes(bloque), bloque(bloque) {}
  std::string bytes;
  bool enBloques = true;  // every piece handed over so far a whole number of blocks
  void Escribe(std::string_view b) override {
    enBloques = enBloques && b.size() % bloque == 0;
    bytes += b;
  }
  const size_t bloque;
};

// Outputs of bytes keep the held lines in their own buffer: at every buffer size, from a byte to
// more than the whole input, they write what the split kept in memory writes, on workers far
// longer than the buffer, lines written while a worker's lines are held (company lines, totals,
// counts, a new company, each also too short for its fields), short groups kept past a TCT line and
// lines held at the end. Until the last piece, they hand over whole blocks only.
TEST(DivideAtrasos, SalidaDeBytesIgualQueEnMemoria) {
  Lineas entrada = LiquidacionGrande(40);
  const std::string ayn = Ayn(), dba = LineaFAN("DBA").En(4, "BANCO"), rzs = Rzs("01");
  for (int i = 0; i < 300; ++i) {
    const std::string relleno(static_cast<size_t>(i * 37 % 1500), static_cast<char>('a' + i % 26));
    const std::string tra = Tra("T" + std::to_string(i)), d03 = Dat("03") + relleno, d09 = Dat("09");
    const std::string e1 = Edl("BA01", "0000100") + relleno, e2 = Edl("BA02", "0000200");
    Lineas trozo = {tra, ayn, d03, e1, dba, d09, e2, rzs, d03, e2};
    for (int k = 0; k < i % 50; ++k) trozo.insert(trozo.end(), {d09, e1, d03, e2});
    if (i % 3 == 0) trozo.insert(trozo.end(), {Edt("BA01"), tra, ayn, Tct(), d09, e1, dba});
    if (i % 7 == 0) trozo.insert(trozo.end(), {Emp(), d03, Tct()});
    if (i % 11 == 0) trozo.insert(trozo.end(), {"", "XYZ", tra, Tct()});
    // Company lines too short for the fields they rewrite, which only a copy can lengthen.
    if (i % 13 == 0)
      trozo.insert(trozo.end(), {"EMP", Emp().substr(0, 59), Emp().substr(0, 60), d03, "TCT",
                                 Tct().substr(0, 13), Edt("BA01").substr(0, 25),
                                 Edt("CA01", "T012300000").substr(0, 40), Edt("TT10").substr(0, 41)});
    entrada.insert(entrada.end(), trozo.begin(), trozo.end());
  }
  entrada.insert(entrada.end(), {Tra("ULTIMO"), ayn, Dat("04"), Edl("BA01", "0000001"), Dat("10")});

  Memoria memoria[2];
  DivideAtrasos(ListaFAN::DesdeLineas(entrada), memoria[0], memoria[1]);
  std::string esperado[2];
  for (int h = 0; h < 2; ++h) {
    for (const std::string& l : memoria[h].lineas) esperado[h] += l + "\r\n";
    ASSERT_GT(esperado[h].size(), 1u << 20);
  }
  for (const size_t bloque :
       {size_t{1}, size_t{5}, size_t{64}, size_t{1000}, size_t{1} << 16, size_t{1} << 18, size_t{1} << 24}) {
    EnBytes bytes[2] = {EnBytes(bloque), EnBytes(bloque)};
    fan::Division division(bytes[0], bytes[1]);
    for (const std::string& l : entrada) division.Linea(l);
    for (int h = 0; h < 2; ++h) {
      const size_t antes = bytes[h].bytes.size();
      EXPECT_TRUE(bytes[h].enBloques) << "a file is written in whole blocks but for its end: " << bloque;
      bytes[h].Vacia();
      EXPECT_TRUE(bytes[h].bytes == esperado[h]) << "buffer of " << bloque << ", output " << h + 1;
      EXPECT_GE(antes + bloque, esperado[h].size()) << "only the last piece below the buffer: " << bloque;
    }
  }
}

TEST(DivideAtrasos, ErroresDeConversion) {
  const struct {
    const char* nombre;
    Lineas entrada;
    const char* error;
  } casos[] = {
      {"month", {Tra("T"), Ayn(), Dat("X1")}, "'X1' is not a valid integer value"},
      {"contract type before the month",
       {Tra("T"), Ayn(), Dat("X1", "ABC")},
       "'ABC' is not a valid integer value"},
      {"EDL amount",
       {Tra("T"), Ayn(), Dat("01"), Edl("BA01", "12,45")},
       "'12,45  ' is not a valid integer value"},
      {"EDT number", {Edt("BAXY")}, "'XY' is not a valid integer value"},
      {"CA rate", {Edt("CA01", "T0A360000")}, "'0A3' is not a valid integer value"},
      {"CA factor", {Edt("CA01", "F   0 500")}, "'0 500' is not a valid integer value"},
  };
  for (const auto& c : casos) {
    try {
      Divide(c.entrada);
      ADD_FAILURE() << c.nombre << ": no error";
    } catch (const uf::ErrorSistema& e) {
      EXPECT_STREQ(e.what(), c.error) << c.nombre;
    }
  }
  // Before the first TRA line, and in lines the split leaves out, nothing is read.
  EXPECT_NO_THROW(Divide({Dat("X1", "ABC"), Edl("BAXY", "??"), LineaFAN("DAX").En(7, "??")}));
}

}  // namespace
}  // namespace fan
