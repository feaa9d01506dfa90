#pragma once
// Amounts shown to the user: the pattern "###,###,###,##0.00" with the separators passed in
// (the window and the tools take them from the system locale). Thousands are always grouped:
// 1234.5 with Spanish separators is "1.234,50".

#include <string>
#include <string_view>

namespace uf {

struct Separadores {
  char decimal = ',';
  char miles = '.';  // '\0' writes no grouping character
};

// Two decimals, halves away from zero on the 18-digit expansion, "-" only when a digit is not 0.
std::string FormateaImporte(double valor, Separadores sep);

// The separators of the locale the environment names for numbers (LC_ALL, then LC_NUMERIC, then
// LANG), read from the C library without touching the process's own locale. A name without code
// set whose locale is not installed ("es_ES") is read in UTF-8 ("es_ES.UTF-8"); a locale that is
// not installed, or none, reads as "C": "." and ",".
Separadores SeparadoresSistema();

// The locale's decimal and thousands separators (UTF-8, or one byte of a single-byte locale) as
// Windows-1252 bytes. A character the page lacks becomes a no-break space when it is a space (the
// narrow one of French) and the fallback otherwise: "." for the decimal separator; for thousands
// "." after a decimal comma and "," else, which also replaces a missing or equal one.
Separadores SeparadoresDe(std::string_view decimal, std::string_view miles);

}  // namespace uf
