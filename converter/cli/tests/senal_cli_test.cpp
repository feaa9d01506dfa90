// tabulor-cli stopped with Ctrl+C, as a real process: exit code 130 and no temporary file left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace {

namespace fs = std::filesystem;

// True as soon as an entry of "carpeta" has a name that starts with "prefijo"; rfind from position
// 0 tests only the start of the name. The directory_iterator throws if the folder cannot be
// listed.
bool HayFicheroQueEmpieza(const std::string& carpeta, const std::string& prefijo) {
  for (const auto& e : fs::directory_iterator(carpeta))
    if (e.path().filename().string().rfind(prefijo, 0) == 0) return true;
  return false;
}

TEST(SenalCli, CtrlCBorraLosTemporalesYSaleCon130) {
  prueba::CarpetaTemporal d;
  uf::EscribeFichero(d / "MAYO.LIS",
                     "------------------------------------\r\n"
                     "Codigo  Nombre           Importe\r\n"
                     "------------------------------------\r\n"
                     "0001    PEREZ              12,50\r\n");
  // A statement without end keeps the spreadsheet's temporary file open until the signal.
  const std::string sql =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n";
  const std::string salida = d / "salida.xls";
  // The child becomes the real binary, so the signal, its handling and the exit status all belong
  // to a separate process. If execv fails, _exit(127) leaves without running the test framework's
  // teardown a second time.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string listado = d / "MAYO.LIS";
    const char* args[] = {TABULOR_CLI, listado.c_str(), "--sql", sql.c_str(),
                          "--xls",     salida.c_str(),  nullptr};
    ::execv(TABULOR_CLI, const_cast<char* const*>(args));
    ::_exit(127);
  }
  // Polls every 5 ms, for at most 30 seconds, until the hidden temporary spreadsheet exists, so
  // that SIGINT arrives while the endless statement is running and not before output has begun.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!HayFicheroQueEmpieza(d.Ruta(), ".salida.xls.tmp.") && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(HayFicheroQueEmpieza(d.Ruta(), ".salida.xls.tmp."));
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  int estado = 0;
  ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
  ASSERT_TRUE(WIFEXITED(estado));
  // 130 is 128 plus SIGINT's number 2, the usual status for a process stopped by Ctrl+C.
  EXPECT_EQ(WEXITSTATUS(estado), 130);
  // Neither the final spreadsheet nor any hidden temporary of it may remain; the first prefix also
  // matches "salida.xls" itself.
  EXPECT_FALSE(HayFicheroQueEmpieza(d.Ruta(), "salida.xls") || HayFicheroQueEmpieza(d.Ruta(), ".salida.xls"));
  // The cleaned text is written through a hidden temporary of its own, which must be gone as well.
  EXPECT_FALSE(HayFicheroQueEmpieza(d.Ruta(), ".MAYO.LIS.txt.tmp."));
  EXPECT_TRUE(fs::exists(d / "MAYO.LIS.txt"));  // written whole before the statement started
}

}  // namespace
