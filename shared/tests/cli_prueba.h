#pragma once
// Runs a command-line tool's Run() in-process and keeps what it returned and printed.

#include <ostream>
#include <sstream>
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

}  // namespace prueba
