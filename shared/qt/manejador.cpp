#include "shared/qt/manejador.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

namespace uf {

namespace {

// The box itself may fail (no memory left to build it): the text goes to stderr then.
void Muestra(Dialogos& dialogos, const char* texto) noexcept {
  try {
    dialogos.Error(texto);
  } catch (...) {
    std::fprintf(stderr, "%s\n", texto);
  }
}

}  // namespace

bool EjecutaManejador(Dialogos& dialogos, const std::function<void()>& trabajo) noexcept {
  try {
    trabajo();
    return true;
  } catch (const std::bad_alloc&) {
    Muestra(dialogos, "Out of memory");
  } catch (const std::exception& e) {
    // uf::ErrorSistema included: its text is the one the user sees.
    Muestra(dialogos, e.what());
  }
  return false;
}

}  // namespace uf
