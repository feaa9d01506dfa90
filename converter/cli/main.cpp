#include <iostream>
#include <string>
#include <vector>

#include "converter/cli/tabulor_cli.h"
#include "shared/core/temporales.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Ctrl+C: no temporary file stays behind, exit code 130.
  uf::BorraTemporalesAlInterrumpir();
  return conv::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
