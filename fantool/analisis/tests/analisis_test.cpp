// Analyze DAT, the search for records to sum, Level workers and Multiple periods.
#include <gtest/gtest.h>

#include "fantool/analisis/analiza_dat.h"
#include "fantool/analisis/mensajes.h"
#include "fantool/analisis/periodos.h"
#include "fantool/analisis/tests/lineas_prueba.h"
#include "fantool/analisis/trabajadores.h"
#include "fantool/core/campos.h"
#include "fantool/core/liquidacion.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

#include <random>

namespace fan {
namespace {

using prueba::Dat;
using prueba::Emp;
using prueba::Lista;
using prueba::RegistrosASumar;
using prueba::Tct;
using prueba::Tra;

// f(file) over the lines written to a file: the command-line tool's way, reading as it goes.
template <class F>
auto EnFichero(const std::vector<std::string>& lineas, F&& f) {
  // The file is written in full before FicheroFAN opens it, and f runs while the folder is still
  // in scope; f's result is returned.
  prueba::CarpetaTemporal carpeta;
  uf::EscribeFichero(carpeta / "P.FAN", UneLineas(lineas));
  return f(FicheroFAN(carpeta / "P.FAN"));
}

// Mirrors the counting report word for word: (1, 2, 3, 0) gives the three counts and the
// no-duplicates ending, while any non-zero duplicados swaps in the ERROR ending.
std::string InformeEsperado(int empresas, int trabajadores, int segmentos, int duplicados) {
  std::string r = "\r\nEl fichero contiene: \r\n" + std::to_string(empresas) + " empresas\r\n" +
                  std::to_string(trabajadores) + " trabajadores\r\n" + std::to_string(segmentos) +
                  " segmentos DAT";
  if (duplicados)
    return r + "\r\nERROR !!!\r\nEl fichero contiene " + std::to_string(duplicados) +
           " segmentos DAT duplicados";
  return r + "\r\nEl fichero FAN es correcto.\r\nNo hay segmentos DAT duplicados";
}

// Only the earlier record is cut to 70 characters; the duplicate line l appears whole.
std::string Suma(const std::string& l, const std::string& a) {
  return "Estos son los registros a sumar:\r\n" + l + "\r\n" + a.substr(0, 70);
}

// One table row: the lines, the expected report, and the expected search texts in file order.
struct CasoDAT {
  const char* nombre;
  std::vector<std::string> lineas;
  std::string informe;
  std::vector<std::string> sumas;
};

// In "lineas cortas" "DA" and "TR" do not count, while the two bare "DAT" lines build the same
// short key, giving one duplicate. In "DAT antes de EMP y TRA" the empty company and worker pieces
// still match, and the later TRA line brings the full report.
TEST(AnalizaDAT, Casos) {
  const std::string d1 = Dat("01", std::string(48, 'a') + "cola1");
  const std::string d1bis = Dat("01", std::string(48, 'a') + "cola2", "9999");  // differs in 18-21 and 70 on
  const std::string d2 = Dat("02");
  // In "tres iguales" only the first d1 is accepted, so duplicados is 2 and each later d1 pairs
  // with that first one alone, giving two sums. In "sin AYN" T2's second d1 pairs with both
  // accepted d1 lines, T1's and T2's, because without AYN the block runs from the start.
  const CasoDAT casos[] = {
      {"vacio", {}, kSinTrabajadores, {}},
      {"sin TRA", {Emp("E1"), Dat("01"), Tct("000000")}, kSinTrabajadores, {}},
      {"correcto",
       {Emp("E1"), Tra("T1", "I1"), "AYN", d1, d2, Tra("T2", "I2"), "AYN", d1},
       InformeEsperado(1, 2, 3, 0),
       {}},
      {"difieren en 18-21 y desde 70",
       {Emp("E1"), Tra("T1", "I1"), "AYN", d1, d2, d1bis},
       InformeEsperado(1, 1, 3, 1),
       {Suma(d1bis, d1)}},
      {"otra empresa",
       {Emp("E1"), Tra("T1", "I1"), d1, Emp("E2"), Tra("T1", "I1"), d1},
       InformeEsperado(2, 2, 2, 0),
       {}},
      {"misma empresa y trabajador mas tarde",
       {Emp("E1"), Tra("T1", "I1"), "AYN", d1, Tra("T2", "I2"), "AYN", d2, Tra("T1", "I1"), "AYN", d1},
       InformeEsperado(1, 3, 3, 1),
       {}},  // the equal record lies before the latest AYN line
      {"tres iguales",
       {Emp("E1"), Tra("T1", "I1"), "AYN", d1, d1, d1},
       InformeEsperado(1, 1, 3, 2),
       {Suma(d1, d1), Suma(d1, d1)}},
      {"sin AYN se busca desde el principio",
       {Emp("E1"), Tra("T1", "I1"), d1, Tra("T2", "I2"), d1, d1},
       InformeEsperado(1, 2, 3, 1),
       {Suma(d1, d1), Suma(d1, d1)}},
      // Keys ignore letter case, the search for records to sum does not.
      {"mayusculas",
       {Emp("e1"), Tra("t1", "I1"), "AYN", Dat("01", "\xC1rbol"), Emp("E1"), Tra("T1", "I1"), "AYN",
        Dat("01", "\xE1RBOL")},
       InformeEsperado(2, 2, 2, 1),
       {}},
      {"lineas cortas",
       {"EMP", "TRA", "DAT", "DA", "DAT", "TR"},
       InformeEsperado(1, 1, 2, 1),
       {Suma("DAT", "DAT")}},
      {"DAT antes de EMP y TRA",
       {Dat("01"), Dat("01"), Tra("T1", "I1")},
       InformeEsperado(0, 1, 2, 1),
       {Suma(Dat("01"), Dat("01"))}},
      {"codigos en minusculas no cuentan",
       {"emp", Tra("T1", "I1"), "dat", "dat"},
       InformeEsperado(0, 1, 0, 0),
       {}},
  };
  for (const CasoDAT& c : casos) {
    const ListaFAN lista = Lista(c.lineas);
    EXPECT_EQ(InformeDAT(AnalizaDAT(lista)), c.informe) << c.nombre;
    EXPECT_EQ(RegistrosASumar(lista), c.sumas) << c.nombre;
  }
}

// The window and the command-line tool go on to the records to sum on the counts, not on the
// report's words: repeated DAT lines without any TRA line give the no-worker report and no search.
TEST(AnalizaDAT, SoloUnInformeConDuplicadosLlevaALosRegistros) {
  struct Caso {
    const char* nombre;
    std::vector<std::string> lineas;
    ResultadoDAT cuentas;
    bool conDuplicados;
  };
  // {1, 0, 2, 1}: duplicates are counted even with no TRA line, yet ConDuplicados stays false, so
  // no search follows.
  const Caso casos[] = {
      {"sin TRA", {Emp("E1"), Dat("01"), Dat("01")}, {1, 0, 2, 1}, false},
      {"sin duplicados", {Emp("E1"), Tra("T1", "I1"), Dat("01"), Dat("02")}, {1, 1, 2, 0}, false},
      {"con duplicados", {Emp("E1"), Tra("T1", "I1"), Dat("01"), Dat("01")}, {1, 1, 2, 1}, true},
  };
  for (const Caso& c : casos) {
    const ResultadoDAT r = AnalizaDAT(Lista(c.lineas));
    EXPECT_EQ(r, c.cuentas) << c.nombre;
    EXPECT_EQ(r.ConDuplicados(), c.conDuplicados) << c.nombre;
    // Collects the report and then each search text in call order, so more than one text means the
    // search ran.
    std::vector<std::string> textos;
    EnFichero(c.lineas, [&](const FicheroFAN& f) {
      AnalizaDATConRegistros(
          f, [&](const ResultadoDAT& cuentas) { textos.push_back(InformeDAT(cuentas)); },
          [&](const std::string& t) { textos.push_back(t); });
      return 0;
    });
    ASSERT_FALSE(textos.empty()) << c.nombre;
    EXPECT_EQ(textos.size() > 1, c.conDuplicados) << c.nombre;
    // Only the first text is the report; "ERROR" there must agree with ConDuplicados.
    EXPECT_EQ(textos[0].find("ERROR") != std::string::npos, c.conDuplicados) << c.nombre;
  }
}

TEST(AnalizaDAT, ElRegistroASumarSeMuestraCortadoA70) {
  const std::string largo = Dat("03", std::string(60, 'z'));
  ASSERT_GT(largo.size(), 70u);
  // Two equal long lines give one duplicate; its text carries the second line whole and the first
  // cut to 70.
  const auto sumas = RegistrosASumar(Lista({Emp("E"), Tra("T", "I"), "AYN", largo, largo}));
  ASSERT_EQ(sumas.size(), 1u);
  EXPECT_EQ(sumas[0], "Estos son los registros a sumar:\r\n" + largo + "\r\n" + largo.substr(0, 70));
}

struct CasoTrabajadores {
  const char* nombre;
  std::vector<std::string> lineas;
  std::string informe;
};

TEST(CompruebaTrabajadores, Casos) {
  // Shared pieces of the expected reports: the count opening and the ending with no errors.
  const std::string cuenta = "\r\nEl fichero contiene ";
  const std::string bien = "\r\nEl fichero es correcto.\r\nNo hay trabajadores duplicados";
  // "repetido y total" has two TRA lines with identifier X1, so one worker and one duplicate, and
  // its TCT says 2, giving both ERROR parts. "cuenta el ultimo TCT" shows that only the last total
  // is compared. "identificador corto" gives two equal empty identifiers.
  const CasoTrabajadores casos[] = {
      {"vacio", {}, kSinTrabajadores},
      {"sin TRA", {Emp("E"), Tct("000005")}, kSinTrabajadores},
      {"correcto",
       {Tra("A", "1"), Tra("B", "2"), Tra("C", "3"), Tct("000003")},
       cuenta + "3 trabajadores" + bien},
      {"repetido y total",
       {Tra("A", "X1"), Tra("B", "X1"), Tct("000002")},
       cuenta + "1 trabajadores\r\nERROR !!!\r\nEl total indica 2 trabajadores\r\nERROR !!!\r\n"
                "El fichero contiene 1 segmentos TRA duplicados"},
      {"mayusculas con acentos",
       {Tra("A", "mu\xF1oz"), Tra("B", "MU\xD1OZ"), Tct("1")},
       cuenta + "1 trabajadores\r\nERROR !!!\r\nEl fichero contiene 1 segmentos TRA duplicados"},
      {"sin TCT", {Tra("A", "1")}, cuenta + "1 trabajadores\r\nERROR !!!\r\nEl total indica 0 trabajadores"},
      {"ceros a la izquierda",
       {Tra("A", "1"), Tct("000012")},
       cuenta + "1 trabajadores\r\nERROR !!!\r\nEl total indica 12 trabajadores"},
      {"cuenta el ultimo TCT",
       {Tra("A", "1"), Tct("000007"), Tct("000001")},
       cuenta + "1 trabajadores" + bien},
      {"identificador corto",
       {"TRA", "TRA"},
       cuenta + "1 trabajadores\r\nERROR !!!\r\nEl total indica 0 trabajadores\r\nERROR !!!\r\n"
                "El fichero contiene 1 segmentos TRA duplicados"},
  };
  // Each case runs over the list and over a written file, and both must give the same text.
  for (const CasoTrabajadores& c : casos) {
    EXPECT_EQ(CompruebaTrabajadores(Lista(c.lineas)), c.informe) << c.nombre;
    EXPECT_EQ(EnFichero(c.lineas, [](const FicheroFAN& f) { return CompruebaTrabajadores(f); }), c.informe)
        << c.nombre << ", del fichero";
  }
}

TEST(CompruebaTrabajadores, TotalQueNoEsNumero) {
  // Blanks, a trailing blank and a letter each stop the total from converting; the message quotes
  // the field as given.
  for (const std::string total : {"      ", "00001 ", "12a456"}) {
    try {
      CompruebaTrabajadores(Lista({Tra("A", "1"), Tct(total)}));
      ADD_FAILURE() << total;
    } catch (const uf::ErrorSistema& e) {
      EXPECT_EQ(std::string(e.what()), "'" + total + "' is not a valid integer value");
    }
    try {
      EnFichero({Tra("A", "1"), Tct(total)}, [](const FicheroFAN& f) { return CompruebaTrabajadores(f); });
      ADD_FAILURE() << total << ", del fichero";
    } catch (const uf::ErrorSistema& e) {
      EXPECT_EQ(std::string(e.what()), "'" + total + "' is not a valid integer value");
    }
  }
}

struct CasoPeriodos {
  const char* nombre;
  std::vector<std::string> lineas;
  std::string informe;
};

TEST(AnalizaPeriodos, Casos) {
  // One worker: a TRA, an AYN and one DAT per month given.
  auto trabajador = [](std::vector<std::string> meses) {
    std::vector<std::string> l = {Tra("T", "I"), "AYN"};
    for (const auto& m : meses) l.push_back(Dat(m));
    return l;
  };
  auto une = [](std::initializer_list<std::vector<std::string>> partes) {
    std::vector<std::string> l;
    for (const auto& p : partes) l.insert(l.end(), p.begin(), p.end());
    return l;
  };
  const auto primero = trabajador({"01", "02", "03", "04", "05", "06"});
  const auto segundo = trabajador({"07", "08", "09", "10", "11", "12"});
  // Patterns sort as 12-bit numbers with January highest. In "dos semestres" July-December (63)
  // comes before January-June (4032), and the repeated first worker adds no line. An all-blank
  // pattern is 0, so it comes first.
  const CasoPeriodos casos[] = {
      {"sin trabajadores", {Emp("E"), Dat("01")}, ""},
      {"dos semestres", une({primero, primero, segundo}), "      XXXXXX\r\nXXXXXX      \r\n"},
      {"mes repetido", trabajador({"03", "03", " 3", "+3"}), "  X         \r\n"},
      {"trabajador sin datos primero", une({trabajador({"12"}), trabajador({})}),
       "            \r\n           X\r\n"},
      {"meses fuera de 1-12 se saltan", trabajador({"00", "13", "-1", "99", "05"}), "    X       \r\n"},
      {"DAT antes del primer TRA no se lee", une({{"DATxxxxx"}, trabajador({"02"})}), " X          \r\n"},
      {"mes con blanco delante", trabajador({" 4"}), "   X        \r\n"},
  };
  // The DAT line before any TRA is skipped on both paths, so "DATxxxxx" never reaches the month
  // conversion.
  for (const CasoPeriodos& c : casos) {
    EXPECT_EQ(AnalizaPeriodos(Lista(c.lineas)), c.informe) << c.nombre;
    EXPECT_EQ(EnFichero(c.lineas, [](const FicheroFAN& f) { return AnalizaPeriodos(f); }), c.informe)
        << c.nombre << ", del fichero";
  }
}

TEST(AnalizaPeriodos, MesQueNoEsNumero) {
  // A trailing blank fails while a leading blank (" 4" above) converts.
  for (const std::string mes : {"4 ", "  ", "0x"}) {
    try {
      AnalizaPeriodos(Lista({Tra("T", "I"), Dat(mes)}));
      ADD_FAILURE() << mes;
    } catch (const uf::ErrorSistema& e) {
      EXPECT_EQ(std::string(e.what()), "'" + mes + "' is not a valid integer value");
    }
  }
  // A DAT line cut before the month gives an empty piece, which does not convert either.
  EXPECT_THROW(AnalizaPeriodos(Lista({Tra("T", "I"), "DAT01"})), uf::ErrorSistema);
  EXPECT_THROW(EnFichero({Tra("T", "I"), "DAT01"}, [](const FicheroFAN& f) { return AnalizaPeriodos(f); }),
               uf::ErrorSistema);
}

// Level workers, Multiple periods and the liquidation's type and year over a file of many read
// blocks (about 6 MB) give what they give over the list.
TEST(AnalisisDelFichero, MuchosBloquesComoLaLista) {
  // A fixed seed keeps the 120000 lines the same on every run.
  std::mt19937 azar(5);
  std::vector<std::string> lineas;
  for (int i = 0; i < 120000; ++i) {
    switch (azar() % 6) {
      case 0:
        // Identifiers that differ only in the case of their last letter give repeats once case is
        // folded.
        lineas.push_back(Tra("T", "ID" + std::to_string(azar() % 15000) + (azar() % 2 ? "a" : "A")));
        break;
      case 1:
        // About one line in 300 is a TCT, so several totals appear.
        if (azar() % 50 == 0) lineas.push_back(Tct(Ceros(azar() % 20000, 6)));
        break;
      default:
        // azar() % 14 gives months 0 to 13, so out-of-range values mix with valid ones.
        lineas.push_back(Dat(Ceros(azar() % 14, 2)) + std::string(30, 'd'));
    }
  }
  // The EMP line goes fourth, so type and year are found after other lines have been read.
  lineas.insert(lineas.begin() + 3, Emp("E", "L02", "2011"));
  const ListaFAN lista = Lista(lineas);
  EnFichero(lineas, [&](const FicheroFAN& f) {
    // The file's answers must equal the list's, whatever those are; only type and year are fixed.
    EXPECT_EQ(CompruebaTrabajadores(f), CompruebaTrabajadores(lista));
    EXPECT_EQ(AnalizaPeriodos(f), AnalizaPeriodos(lista));
    EXPECT_EQ(LeeTipoLiquidacion(f), "L02");
    EXPECT_EQ(LeeAnioLiquidacion(f), "2011");
    return 0;
  });
}

TEST(Mensajes, RutaSalidaYPregunta) {
  EXPECT_EQ(RutaSalidaDAT("/datos/", "A"), "/datos/A.fan");
  // The slash is added only when missing, so both folders give the same path.
  EXPECT_EQ(RutaSalidaDAT("/datos", "A"), "/datos/A.fan");
  // An empty folder gives the bare name with no leading slash.
  EXPECT_EQ(RutaSalidaDAT("", "A"), "A.fan");
  EXPECT_EQ(PreguntaSobrescribir("/d/A.fan"),
            "El fichero \r\n/d/A.fan\r\nya existe\r\n\xBF"
            "Desea sobrescribirlo?");
  EXPECT_TRUE(AdmitePeriodos("L03"));
  EXPECT_TRUE(AdmitePeriodos("L02"));
  // The type check compares exact text, so lower case and empty text fail.
  EXPECT_FALSE(AdmitePeriodos("l03"));
  EXPECT_FALSE(AdmitePeriodos(""));
}

}  // namespace
}  // namespace fan
