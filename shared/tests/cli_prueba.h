#pragma once
// Runs a command-line tool's Run() in-process and keeps what it returned and printed.

#include <algorithm>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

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

}  // namespace prueba
