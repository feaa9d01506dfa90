#pragma once
// Amounts shown to the user: the pattern "###,###,###,##0.00" with the separators passed in
// (the window and the tools take them from the system locale). Thousands are always grouped:
// 1234.5 with Spanish separators is "1.234,50".

#include <string>

namespace uf {

struct Separadores {
  char decimal = ',';
  char miles = '.';  // '\0' writes no grouping character
};

// Two decimals, halves away from zero on the 18-digit expansion, "-" only when a digit is not 0.
std::string FormateaImporte(double valor, Separadores sep);

}  // namespace uf
