#pragma once
// The one exception type of the system: an error that ends the running operation and is shown
// with its exact text in the standard error box (or printed on stderr by the command-line tools).

#include <stdexcept>
#include <string>

namespace uf {

// "what()" is the text exactly as the user sees it, in Windows-1252 bytes.
class ErrorSistema : public std::runtime_error {
 public:
  explicit ErrorSistema(const std::string& texto) : std::runtime_error(texto) {}
};

// Replaces the first "%s" of "plantilla" with "valor" ("Cannot create file %s").
std::string Formatea(const std::string& plantilla, const std::string& valor);

}  // namespace uf
