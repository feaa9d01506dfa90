#pragma once
// vistrel-cli: the operations of the window for batch use, printing what the window would show.
//
//   vistrel-cli analizar FICHERO    Analyze DAT
//   vistrel-cli nivelar FICHERO     Level workers
//   vistrel-cli periodos FICHERO    Multiple periods
//   vistrel-cli atrasos ...         Split arrears
//   vistrel-cli comprobar ...       Check
//
// Exit codes as in orden_comun.h.

#include <ostream>
#include <string>
#include <vector>

namespace fan::cli {

// "args" without the program name.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The commands; "args" are the words after the command word.
int OrdenAnalizar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int OrdenNivelar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int OrdenPeriodos(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int OrdenAtrasos(const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err);  // orden_atrasos.cpp
int OrdenComprobar(const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err);  // orden_comprobar.cpp

}  // namespace fan::cli
