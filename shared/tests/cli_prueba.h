#pragma once
// For the command-line tools' tests: Run() in-process with what it returned and printed, a standard
// output that fills up, and a fresh temporary folder for every test.

#include <algorithm>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace prueba {

struct ResultadoCli {
  int codigo;
  std::string out, err;
};

// "run" is a tool's int Run(args, out, err).
template <typename F>
ResultadoCli EjecutaCli(F run, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int codigo = run(args, out, err);
  return {codigo, out.str(), err.str()};
}

// A stream buffer that takes "capacidad" bytes and then refuses the rest, as standard output does
// on a full disk or a closed pipe.
class BufferLimitado : public std::streambuf {
 public:
  explicit BufferLimitado(size_t capacidad) : queda_(capacidad) {}
  const std::string& Recibido() const { return recibido_; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const size_t k = std::min(static_cast<size_t>(n), queda_);
    recibido_.append(s, k);
    queda_ -= k;
    return static_cast<std::streamsize>(k);
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (queda_ == 0) return traits_type::eof();
    recibido_ += traits_type::to_char_type(c);
    --queda_;
    return c;
  }

 private:
  size_t queda_;
  std::string recibido_;
};

// "run" with a standard output that takes "capacidad" bytes and then refuses the rest; "out" is what
// it took.
template <typename F>
ResultadoCli EjecutaCliSalidaLimitada(F run, const std::vector<std::string>& args, size_t capacidad) {
  BufferLimitado buffer(capacidad);
  std::ostream out(&buffer);
  std::ostringstream err;
  const int codigo = run(args, out, err);
  return {codigo, buffer.Recibido(), err.str()};
}

// A test fixture: a fresh temporary folder, removed afterwards, and files written there.
class PruebaCli : public ::testing::Test {
 protected:
  // Writes "bytes" as "nombre" in the folder; its path.
  std::string Escribe(const std::string& nombre, const std::string& bytes) {
    const std::string ruta = carpeta_ / nombre;
    uf::EscribeFichero(ruta, bytes);
    return ruta;
  }
  CarpetaTemporal carpeta_;
};

}  // namespace prueba
