#include <iostream>
#include <string>
#include <vector>

#include "converter/cli/tabulor_cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return conv::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
