#include "shared/core/temporales.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "shared/core/cli.h"

namespace uf {

namespace {

// Each slot holds a heap copy of a path or null. The signal handler only reads slots and calls
// unlink and _exit, which are safe there.
constexpr int kHuecos = 64;
std::atomic<char*> huecos[kHuecos];

extern "C" void AlRecibirSenal(int senal) {
  for (auto& h : huecos)
    if (const char* ruta = h.load()) ::unlink(ruta);
  ::_exit(kSalidaSenal + senal);
}

}  // namespace

void RegistraTemporal(const std::string& ruta) {
  char* copia = ::strdup(ruta.c_str());
  if (!copia) return;
  for (auto& h : huecos) {
    char* vacio = nullptr;
    if (h.compare_exchange_strong(vacio, copia)) return;
  }
  std::free(copia);
}

void OlvidaTemporal(const std::string& ruta) {
  for (auto& h : huecos) {
    char* actual = h.load();
    if (actual && ruta == actual && h.compare_exchange_strong(actual, nullptr)) {
      std::free(actual);
      return;
    }
  }
}

void BorraTemporalesAlInterrumpir() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = AlRecibirSenal;
  sigemptyset(&sa.sa_mask);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sa.sa_mask, s);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(s, &sa, nullptr);
}

}  // namespace uf
