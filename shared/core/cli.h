#pragma once
// What both command-line tools share: their exit codes and the error for wrong usage.
//
// Exit codes: kSalidaBien (0) the run ended as it should (a report printed, whatever it found);
// kSalidaError (1) an error of the system ended it, its text on stderr; kSalidaUso (2) wrong usage
// or an input file that is missing or cannot be read; kSalidaSenal + the signal's number (130 for
// Ctrl+C, 143 for SIGTERM) when a signal stopped it.

#include <stdexcept>
#include <string>

namespace uf {

inline constexpr int kSalidaBien = 0;
inline constexpr int kSalidaError = 1;
inline constexpr int kSalidaUso = 2;
inline constexpr int kSalidaSenal = 128;

// Wrong usage, with the text to show (UTF-8). Thrown while the arguments or the input file are
// read; each tool's Run prints it its own way and exits with kSalidaUso.
class ErrorUso : public std::runtime_error {
 public:
  explicit ErrorUso(const std::string& texto) : std::runtime_error(texto) {}
};

}  // namespace uf
