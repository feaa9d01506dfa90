#pragma once
// The command-line tool: loads a listing as the window does and, unless told to stop there, goes
// on with the query step. Exit codes: 0 done; 1 an error of the system (its text on stderr),
// standard output that could not be written included; 2 a missing file or wrong usage (a
// message on stderr).

#include <ostream>
#include <string>
#include <vector>

namespace conv::cli {

// "args" are the arguments after the program's name.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace conv::cli
