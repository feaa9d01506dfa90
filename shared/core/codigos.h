#pragma once
// The two single-byte code pages the programs meet: Windows-1252 (FAN files, reports, texts of
// the windows) and CP850 (printed listings). Text is kept as bytes; these convert at the edges.

#include <string>
#include <string_view>

namespace uf {

enum class CodePage { kCp1252, kCp850 };

// Unicode code point of one byte.
char32_t CaracterDe(CodePage cp, unsigned char b);

// Byte of a code point, or -1 when the page has no such character.
int ByteDe(CodePage cp, char32_t c);

std::string AUtf8(std::string_view bytes, CodePage cp);

// Characters the page lacks (and malformed UTF-8) become "?".
std::string DesdeUtf8(std::string_view utf8, CodePage cp);

// Windows-1252 letter case folded to lower case, accented letters included ("\xC1" -> "\xE1",
// "\x8A" -> "\x9A", "\x9F" -> "\xFF"); every other byte unchanged. Two texts that compare equal
// ignoring case have equal foldings.
const unsigned char* TablaMinusculasCp1252();  // 256 entries
inline char MinusculaCp1252(char c) {
  return static_cast<char>(TablaMinusculasCp1252()[static_cast<unsigned char>(c)]);
}
std::string MinusculasCp1252(std::string_view texto);

// Equality ignoring the case of the ASCII letters only (section, key and file names).
bool IgualSinCasoAscii(std::string_view a, std::string_view b);

// A path (the system's UTF-8 bytes) as Windows-1252 text, for messages that name a file. Bytes
// that are not valid UTF-8 are kept as they are.
std::string RutaEnTexto(std::string_view ruta);

}  // namespace uf
