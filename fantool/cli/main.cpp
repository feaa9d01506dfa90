/*
 * Entry point: passes the arguments after the program name to fan::cli::Run and returns its exit
 * code.
 */
#include <iostream>

#include "fantool/cli/vistrel_cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const int r = fan::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  std::cout.flush();
  return r;
}
