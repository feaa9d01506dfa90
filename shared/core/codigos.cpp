/*
 * Converts text between UTF-8 and two single-byte code pages, Windows-1252 and CP850, and folds
 * Windows-1252 text to lower case. Bytes below 0x80 stand for themselves, and each higher byte
 * looks up a 128-entry table at its value minus 0x80. AUtf8 encodes each byte's character, while
 * DesdeUtf8 decodes UTF-8 one sequence at a time and maps each character back by searching the
 * same table. The lower-case table is built at compile time and shared through
 * TablaMinusculasCp1252.
 */
#include "shared/core/codigos.h"

#include <array>

namespace uf {

namespace {

// Unicode code points of bytes 0x80-0xFF. Windows-1252's five unassigned bytes map to the C1
// control of the same number, as Windows itself maps them, so every byte survives a round trip.
constexpr std::array<char16_t, 128> kCp1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Same layout as kCp1252: entry i is the character of byte 0x80 + i.
constexpr std::array<char16_t, 128> kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Any code page other than kCp850 reads with the Windows-1252 table.
const std::array<char16_t, 128>& Tabla(CodePage cp) { return cp == CodePage::kCp850 ? kCp850 : kCp1252; }

void AnadeUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // Example: 0xE9 is below 0x800, so it becomes 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | (0xE9 &
    // 0x3F) = 0xA9.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at s[i]; a malformed byte reads as U+FFFD and advances by one.
char32_t SiguienteUtf8(std::string_view s, size_t& i) {
  const unsigned char b = s[i];
  // n is the count of continuation bytes the lead byte announces: 0 for ASCII, and 1 to 3 for 110,
  // 1110 and 11110 leads. A stray continuation byte or a higher lead gives -1.
  const int n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  // A sequence that would run past the end of the text is also malformed.
  if (n < 0 || i + n >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // 0x3F >> n keeps the lead's payload bits: 5 for n = 1, 4 for n = 2 and 3 for n = 3.
  char32_t c = n == 0 ? b : (b & (0x3F >> n));
  for (int k = 1; k <= n; ++k) {
    const unsigned char cont = s[i + k];
    if ((cont & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
      // lead.
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (cont & 0x3F);
  }
  i += n + 1;
  return c;
}

}  // namespace

char32_t CaracterDe(CodePage cp, unsigned char b) { return b < 0x80 ? b : Tabla(cp)[b - 0x80]; }

std::string AUtf8(std::string_view bytes, CodePage cp) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char b : bytes) AnadeUtf8(out, CaracterDe(cp, b));
  return out;
}

// A linear search of the 128 entries, where the first match wins; -1 means the code page has no
// byte for the character.
int ByteDe(CodePage cp, char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  const auto& t = Tabla(cp);
  for (int i = 0; i < 128; ++i)
    if (t[i] == c) return 0x80 + i;
  return -1;
}

std::string DesdeUtf8(std::string_view utf8, CodePage cp) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const int b = ByteDe(cp, SiguienteUtf8(utf8, i));
    // A character that ByteDe cannot map is written as '?', one byte for each decoded sequence.
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

namespace {

struct Minusculas {
  unsigned char t[256];
  constexpr Minusculas() : t() {
    // Every byte starts mapped to itself, and only the upper-case bytes set below change, so
    // digits, symbols and lower case pass through.
    for (int b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b) t[b] = static_cast<unsigned char>(b + 0x20);
    // Upper-case bytes 0xC0 to 0xDE fold to the byte 0x20 higher, as A to Z do.
    for (int b = 0xC0; b <= 0xDE; ++b)
      if (b != 0xD7) t[b] = static_cast<unsigned char>(b + 0x20);  // 0xD7 is the multiplication sign
    t[0x8A] = 0x9A;                                                // S caron
    t[0x8C] = 0x9C;                                                // OE
    t[0x8E] = 0x9E;                                                // Z caron
    t[0x9F] = 0xFF;                                                // Y diaeresis
  }
};
constexpr Minusculas kMinusculas;

}  // namespace

// The table has 256 entries, one for each byte value, and lives in static storage, so the pointer
// stays valid for the whole run.
const unsigned char* TablaMinusculasCp1252() { return kMinusculas.t; }

std::string MinusculasCp1252(std::string_view texto) {
  std::string out(texto);
  // Each byte is folded on its own, so the result has the same length as the input.
  for (char& c : out) c = MinusculaCp1252(c);
  return out;
}

bool IgualSinCasoAscii(std::string_view a, std::string_view b) {
  // Only A to Z are folded; bytes at or above 0x80 must match exactly.
  auto baja = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (baja(a[i]) != baja(b[i])) return false;
  return true;
}

std::string RutaEnTexto(std::string_view ruta) {
  // A path that is not valid UTF-8 is returned as its raw bytes; otherwise it is converted to
  // Windows-1252, with '?' for characters that code page lacks. Example: "a\xFF" has the lead
  // 0xFF, which reads as U+FFFD, so it comes back unchanged; a valid encoded U+FFFD in a path also
  // returns the raw bytes.
  for (size_t i = 0; i < ruta.size();)
    if (SiguienteUtf8(ruta, i) == 0xFFFD) return std::string(ruta);
  return DesdeUtf8(ruta, CodePage::kCp1252);
}

}  // namespace uf
