#pragma once
// The temporary files being written right now (EscritorAtomico registers each one), so that a
// command-line tool stopped by Ctrl+C leaves none of them behind.

#include <string>

namespace uf {

// Adds or drops a temporary file. Safe from any thread; at most 64 are tracked at once (a 65th
// is written as before, only not removed on a signal).
void RegistraTemporal(const std::string& ruta);
void OlvidaTemporal(const std::string& ruta);

// From now on SIGINT, SIGTERM and SIGHUP remove every registered temporary file and end the
// process at once with 128 + the signal's number (130 for Ctrl+C). For single-threaded tools.
void BorraTemporalesAlInterrumpir();

}  // namespace uf
