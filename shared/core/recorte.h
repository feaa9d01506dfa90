#pragma once
// Trimming byte strings. Which bytes count as blanks is always the caller's to say, because each
// text has its own: a FAN field is padded with spaces only, an ini line or a listing's field may
// hold tabs, a statement may end in line breaks, a cleaned listing's piece may carry any control
// byte. The sets in use are named below; a set used in one place is written there.

#include <string_view>

namespace uf {

// A set of bytes, fixed when the program is built.
class Blancos {
 public:
  // The bytes of "bytes" (a NUL counts when the view holds it).
  constexpr explicit Blancos(std::string_view bytes) {
    for (char c : bytes) Pon(static_cast<unsigned char>(c));
  }

  // Every byte from 0 to "ultimo", both included.
  static constexpr Blancos Hasta(unsigned char ultimo) {
    Blancos b{std::string_view()};
    for (unsigned u = 0; u <= ultimo; ++u) b.Pon(static_cast<unsigned char>(u));
    return b;
  }

  constexpr bool Tiene(char c) const { return es_[static_cast<unsigned char>(c)]; }

 private:
  constexpr void Pon(unsigned char u) { es_[u] = true; }
  // One entry a byte: a trim looks at every blank it takes away, so a lookup is one load.
  bool es_[256] = {};
};

inline constexpr Blancos kEspacio{" "};                   // FAN fields
inline constexpr Blancos kEspacioYTabulador{" \t"};       // ini lines, text-driver fields and sections
inline constexpr Blancos kEspacioYFinDeLinea{" \t\r\n"};  // parts of a connection string
inline constexpr Blancos kControlYEspacio = Blancos::Hasta(' ');  // bytes 0-32: listings, report fields
// What may end an SQL statement before it is wrapped in another: blanks, line breaks and
// semicolons (and a NUL, which a C string comparison has always let through).
inline constexpr Blancos kFinDeSentencia{std::string_view(" \t\r\n;\0", 6)};

// "s" without the blanks at its start.
constexpr std::string_view RecortaIzquierda(std::string_view s, const Blancos& blancos) {
  size_t a = 0;
  while (a < s.size() && blancos.Tiene(s[a])) ++a;
  return s.substr(a);
}

// "s" without the blanks at its end.
constexpr std::string_view RecortaDerecha(std::string_view s, const Blancos& blancos) {
  size_t b = s.size();
  while (b > 0 && blancos.Tiene(s[b - 1])) --b;
  return s.substr(0, b);
}

// "s" without the blanks at both ends; empty when it holds nothing else.
constexpr std::string_view Recorta(std::string_view s, const Blancos& blancos) {
  return RecortaDerecha(RecortaIzquierda(s, blancos), blancos);
}

}  // namespace uf
