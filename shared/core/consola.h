#pragma once
// The end of a command-line tool's run: its standard output must have reached its destination, or
// the run failed. A CSV cut short by a full disk or a closed pipe never passes for a complete one.

#include <ostream>

#include "shared/core/cli.h"

namespace uf {

inline constexpr const char* kTextoSalidaFallida = "Cannot write to standard output";

// Flushes "out". When anything written to it was lost, says so on "err" and turns a successful
// "codigo" (kSalidaBien) into kSalidaError; any other code is kept.
inline int TerminaSalida(std::ostream& out, std::ostream& err, int codigo) {
  out.flush();
  if (!out.fail()) return codigo;
  err << kTextoSalidaFallida << '\n';
  err.flush();
  return codigo == kSalidaBien ? kSalidaError : codigo;
}

}  // namespace uf
