/*
 * Registers a set of text and number functions (Left, Right, Mid, Len, UCase, LCase, Nz, Val,
 * InStr) with an SQLite connection, and rewrites statement text so the engine accepts TOP and
 * calls to Left and Right. The string helpers count and index UTF-8 by characters, so every
 * position and length a caller gives is in characters, not bytes. Every function except Nz returns
 * NULL when any argument is NULL. The Fichas tokenizer skips blanks and comments and keeps quoted
 * strings and names whole; ReescribeTop and NombresDeFunciones both walk a statement with it and
 * copy the text between tokens unchanged.
 */
#include "converter/consulta/funciones.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "shared/core/codigos.h"

namespace conv {

namespace {

// ---- UTF-8 by characters -------------------------------------------------------------------------

bool Continuacion(unsigned char b) { return (b & 0xC0) == 0x80; }

// Counts every byte that is not a continuation byte (10xxxxxx), so "año", four bytes, gives 3.
int64_t Caracteres(std::string_view s) {
  int64_t n = 0;
  for (const char c : s) n += !Continuacion(static_cast<unsigned char>(c));
  return n;
}

// Byte offset of character "k" (0-based) of "s", or s.size() beyond its end.
size_t Byte(std::string_view s, int64_t k) {
  // Each step moves past one lead byte and then its continuation bytes. For "año" and k = 2, the
  // first step stops at byte 1 (0xC3) and the second skips 0xB1, returning 3, the byte where "o"
  // starts. A k of 0 or less gives 0.
  size_t i = 0;
  for (; i < s.size() && k > 0; --k) {
    ++i;
    while (i < s.size() && Continuacion(static_cast<unsigned char>(s[i]))) ++i;
  }
  return i;
}

// Upper or lower case of ASCII and Latin-1 letters (the accented letters of a Spanish listing).
std::string CambiaCaso(std::string_view s, bool mayusculas) {
  std::string out;
  out.reserve(s.size());
  // Only two-byte sequences led by 0xC3 are changed. Any other non-ASCII byte, and a 0xC3 that is
  // the last byte, is copied as it is.
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(mayusculas ? (c >= 'a' && c <= 'z' ? c - 32 : c)
                                          : (c >= 'A' && c <= 'Z' ? c + 32 : c));
    } else if (c == 0xC3 && i + 1 < s.size()) {  // U+00C0..U+00FF
      const unsigned char d = static_cast<unsigned char>(s[i + 1]);
      // The code point comes from the second byte: "ñ" (C3 B1) gives 0xF1, which upper-cases to
      // 0xD1 and is written C3 91. The signs 0xD7 and 0xF7 are left alone, and so are 0xFF and
      // 0xDF, which fall outside both ranges.
      const unsigned cp = 0xC0u + (d & 0x3F);
      unsigned r = cp;
      if (mayusculas && cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) r = cp - 0x20;
      if (!mayusculas && cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) r = cp + 0x20;
      out += static_cast<char>(0xC3);
      out += static_cast<char>(0x80 | (r & 0x3F));
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// ---- Reading arguments ---------------------------------------------------------------------------

std::string_view Texto(sqlite3_value* v) {
  // sqlite3_value_text may return null, and an empty view stands in for it. It is called before
  // sqlite3_value_bytes so that the byte count is that of the UTF-8 text.
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return std::string_view(t ? t : "", static_cast<size_t>(sqlite3_value_bytes(v)));
}

bool AlgunNulo(int n, sqlite3_value** a) {
  for (int i = 0; i < n; ++i)
    if (sqlite3_value_type(a[i]) == SQLITE_NULL) return true;
  return false;
}

void Resultado(sqlite3_context* ctx, std::string_view s) {
  // SQLITE_TRANSIENT has SQLite copy the bytes, since "s" may point into a temporary such as
  // CambiaCaso's result.
  sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// On a negative length this sets the error result, and the caller must return without setting
// another.
void Longitud(sqlite3_context* ctx, const char* funcion, int64_t n, bool& ok) {
  ok = n >= 0;
  if (!ok) {
    const std::string m = std::string(funcion) + ": la longitud no puede ser negativa";
    sqlite3_result_error(ctx, m.c_str(), -1);
  }
}

// The length is in characters, and Byte stops at the end, so Left("año", 10) gives the whole text
// and Left(t, 0) gives "".
void Left(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (AlgunNulo(n, a)) return sqlite3_result_null(ctx);
  bool ok;
  const int64_t largo = sqlite3_value_int64(a[1]);
  Longitud(ctx, "Left", largo, ok);
  if (!ok) return;
  const std::string_view s = Texto(a[0]);
  Resultado(ctx, s.substr(0, Byte(s, largo)));
}

void Right(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (AlgunNulo(n, a)) return sqlite3_result_null(ctx);
  bool ok;
  const int64_t largo = sqlite3_value_int64(a[1]);
  Longitud(ctx, "Right", largo, ok);
  if (!ok) return;
  const std::string_view s = Texto(a[0]);
  const int64_t total = Caracteres(s);
  // Right("año", 2): total is 3, Byte(s, 1) is 1, and the result is "ño".
  Resultado(ctx, largo >= total ? s : s.substr(Byte(s, total - largo)));
}

void Mid(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (AlgunNulo(n, a)) return sqlite3_result_null(ctx);
  const int64_t inicio = sqlite3_value_int64(a[1]);
  if (inicio < 1) return sqlite3_result_error(ctx, "Mid: la posici\xC3\xB3n inicial debe ser 1 o mayor", -1);
  const std::string_view s = Texto(a[0]);
  // A start past the end makes "desde" equal s.size(), so the result is empty, not an error.
  const size_t desde = Byte(s, inicio - 1);
  if (n < 3) return Resultado(ctx, s.substr(desde));
  bool ok;
  const int64_t largo = sqlite3_value_int64(a[2]);
  Longitud(ctx, "Mid", largo, ok);
  if (!ok) return;
  const std::string_view resto = s.substr(desde);
  // Mid("año", 2, 1): desde is 1, resto is "ño", and Byte(resto, 1) is 2, giving "ñ".
  Resultado(ctx, resto.substr(0, Byte(resto, largo)));
}

void Len(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (AlgunNulo(n, a)) return sqlite3_result_null(ctx);
  // A number argument is counted as its text, so Len(123) gives 3.
  sqlite3_result_int64(ctx, Caracteres(Texto(a[0])));
}

void UCase(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (AlgunNulo(n, a)) return sqlite3_result_null(ctx);
  Resultado(ctx, CambiaCaso(Texto(a[0]), true));
}

void LCase(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (AlgunNulo(n, a)) return sqlite3_result_null(ctx);
  Resultado(ctx, CambiaCaso(Texto(a[0]), false));
}

void Nz(sqlite3_context* ctx, int n, sqlite3_value** a) {
  // Unlike the others, Nz turns a NULL first argument into the second, or into "" when there is
  // none.
  if (sqlite3_value_type(a[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, a[0]);
  if (n > 1) return sqlite3_result_value(ctx, a[1]);
  Resultado(ctx, "");
}

void Val(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (AlgunNulo(n, a)) return sqlite3_result_null(ctx);
  const int tipo = sqlite3_value_type(a[0]);
  // Numbers pass through unchanged. Text is read by the loop below, where a sign is taken only at
  // the start or right after the exponent mark and a point is taken once, before any exponent.
  if (tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT) return sqlite3_result_value(ctx, a[0]);
  // The leading number, blanks, tabs and line feeds anywhere in it skipped.
  std::string numero;
  bool digitos = false, punto = false, exponente = false;
  const std::string_view s = Texto(a[0]);
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c >= '0' && c <= '9') {
      numero += c;
      digitos = true;
    } else if ((c == '+' || c == '-') && (numero.empty() || numero.back() == 'e')) {
      numero += c;
    } else if (c == '.' && !punto && !exponente) {
      numero += c;
      punto = true;
    } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && digitos && !exponente) {
      // An exponent only counts when digits follow it.
      size_t j = i + 1;
      while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
      if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
      while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
      // A "d" or "e" with no digit after it ends the number: "3e" reads as 3. In "1e- 5" the
      // blanks are skipped, giving "1e-5".
      if (j >= s.size() || s[j] < '0' || s[j] > '9') break;
      numero += 'e';
      exponente = true;
    } else {
      break;
    }
  }
  // Text with no leading digits, such as "abc" or "", gives 0.
  if (!digitos) return sqlite3_result_int64(ctx, 0);
  // Fewer than 19 characters means at most 18 digits, which always fit an int64. "  12 34x" gives
  // the integer 1234. Longer runs, or ones with a point or exponent, become a double.
  if (!punto && !exponente && numero.size() < 19)
    return sqlite3_result_int64(ctx, std::strtoll(numero.c_str(), nullptr, 10));
  // std::from_chars reads "." whatever the locale (a window runs under the user's).
  double valor = 0;
  // std::from_chars does not accept a leading "+", so it is stepped over.
  const char* desde = numero.c_str() + (numero[0] == '+' ? 1 : 0);
  std::from_chars(desde, numero.c_str() + numero.size(), valor);
  sqlite3_result_double(ctx, valor);
}

void InStr(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (AlgunNulo(n, a)) return sqlite3_result_null(ctx);
  int64_t inicio = 1;
  // With three arguments the first is the start, and "a" is advanced so that a[0] and a[1] are the
  // text and the text sought, as in the two-argument form.
  if (n == 3) {
    inicio = sqlite3_value_int64(a[0]);
    if (inicio < 1)
      return sqlite3_result_error(ctx, "InStr: la posici\xC3\xB3n inicial debe ser 1 o mayor", -1);
    ++a;
  }
  const std::string_view s = Texto(a[0]);
  const std::string_view t = Texto(a[1]);
  const int64_t largo = Caracteres(s);
  // Returns 0 for empty text or a start past the end. An empty search text gives the start itself.
  if (s.empty() || inicio > largo) return sqlite3_result_int64(ctx, 0);
  if (t.empty()) return sqlite3_result_int64(ctx, inicio);
  const size_t p = s.find(t, Byte(s, inicio - 1));
  if (p == std::string_view::npos) return sqlite3_result_int64(ctx, 0);
  // The byte offset found is turned back into a 1-based character position: InStr(2, "año", "o")
  // finds byte 3, and "añ" counts 2, giving 3.
  sqlite3_result_int64(ctx, Caracteres(s.substr(0, p)) + 1);
}

// ---- TOP ----------------------------------------------------------------------------------------

// Tokens of a statement, blanks and comments skipped; strings and quoted names as one token.
class Fichas {
 public:
  // Holds only a view, so the statement text must outlive the tokenizer.
  explicit Fichas(std::string_view s) : s_(s) {}

  // The next token: [inicio, fin) in s_; empty at the end.
  bool Siguiente(size_t& inicio, size_t& fin) {
    SaltaBlancos();
    inicio = i_;
    // At the end, "inicio" is left at s_.size() and false is returned.
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char cierre = c == '[' ? ']' : c;
      ++i_;
      while (i_ < s_.size()) {
        if (s_[i_++] == cierre) {
          // A doubled closing quote ('', "", ``) stays inside the token, but "]" is never doubled.
          // An unclosed quote runs to the end of the text.
          if (cierre != ']' && i_ < s_.size() && s_[i_] == cierre) {
            ++i_;
            continue;
          }
          break;
        }
      }
    } else if (Palabra(c)) {
      while (i_ < s_.size() && Palabra(s_[i_])) ++i_;
    } else {
      // Any other character is a token on its own, so "<=" gives two tokens and "-1" gives "-" and
      // "1".
      ++i_;
    }
    fin = i_;
    return true;
  }

 private:
  static bool Palabra(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as word characters, so names in UTF-8 stay one token.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u == '#' || u >= 0x80;
  }
  void SaltaBlancos() {
    for (;;) {
      while (i_ < s_.size() && std::strchr(" \t\r\n\f\v", s_[i_]) && s_[i_] != '\0') ++i_;
      if (s_.substr(i_, 2) == "--") {
        const size_t f = s_.find('\n', i_);
        i_ = f == std::string_view::npos ? s_.size() : f + 1;
      } else if (s_.substr(i_, 2) == "/*") {
        const size_t f = s_.find("*/", i_ + 2);
        i_ = f == std::string_view::npos ? s_.size() : f + 2;
      } else {
        return;
      }
    }
  }

  std::string_view s_;
  size_t i_ = 0;
};

bool Es(std::string_view s, size_t a, size_t b, std::string_view palabra) {
  return uf::IgualSinCasoAscii(s.substr(a, b - a), palabra);
}

}  // namespace

int RegistraFunciones(sqlite3* db) {
  struct Funcion {
    const char* nombre;
    int argumentos;
    void (*f)(sqlite3_context*, int, sqlite3_value**);
  };
  // Mid, Nz and InStr appear once for each argument count, each pair with the same C function,
  // which branches on "n".
  static const Funcion kFunciones[] = {
      {"Left", 2, Left}, {"Right", 2, Right}, {"Mid", 2, Mid},     {"Mid", 3, Mid},
      {"Len", 1, Len},   {"UCase", 1, UCase}, {"LCase", 1, LCase}, {"Nz", 1, Nz},
      {"Nz", 2, Nz},     {"Val", 1, Val},     {"InStr", 2, InStr}, {"InStr", 3, InStr},
  };
  for (const Funcion& f : kFunciones) {
    // SQLITE_DETERMINISTIC and SQLITE_INNOCUOUS let the engine fold the calls and allow them in
    // views and triggers. The first failure is returned, and the functions registered before it
    // stay registered.
    const int rc = sqlite3_create_function_v2(db, f.nombre, f.argumentos,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              f.f, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  // Trim, LTrim, RTrim and IIf are the engine's own, with the same meaning (IIf since 3.32, and
  // it evaluates only the branch it returns).
  return SQLITE_OK;
}

std::string ReescribeTop(std::string_view sql) {
  Fichas f(sql);
  size_t a = 0, b = 0;
  // Only "SELECT [DISTINCT|ALL] TOP <digits>" is rewritten. Anything else, including "TOP -1" or
  // "TOP (5)", comes back unchanged.
  if (!f.Siguiente(a, b) || !Es(sql, a, b, "SELECT")) return std::string(sql);
  if (!f.Siguiente(a, b)) return std::string(sql);
  if (Es(sql, a, b, "DISTINCT") || Es(sql, a, b, "ALL"))
    if (!f.Siguiente(a, b)) return std::string(sql);
  if (!Es(sql, a, b, "TOP")) return std::string(sql);
  const size_t top = a;
  size_t na = 0, nb = 0;
  if (!f.Siguiente(na, nb)) return std::string(sql);
  const std::string_view n = sql.substr(na, nb - na);
  if (n.empty() || n.find_first_not_of("0123456789") != std::string_view::npos) return std::string(sql);
  // "TOP n PERCENT" has no LIMIT to stand for it: the engine reports it.
  size_t pa = 0, pb = 0;
  const bool hay_mas = f.Siguiente(pa, pb);
  if (hay_mas && Es(sql, pa, pb, "PERCENT")) return std::string(sql);
  // The end of the last token that is not a ";": LIMIT goes there, before any final comment.
  size_t ultimo = nb;
  if (hay_mas) {
    size_t x = pa, y = pb;
    do {
      // ";" tokens are passed over, so LIMIT goes before final semicolons and comments, and they
      // keep their place after it.
      if (sql.substr(x, y - x) != ";") ultimo = y;
    } while (f.Siguiente(x, y));
  }
  size_t tras = nb;  // the blanks after the number go with it
  while (tras < ultimo && (sql[tras] == ' ' || sql[tras] == '\t')) ++tras;
  std::string out;
  out.reserve(sql.size() + 16);
  // "SELECT TOP 5 a FROM t;" becomes "SELECT " + "a FROM t" + " LIMIT 5" + ";".
  out.append(sql.substr(0, top));
  out.append(sql.substr(tras, ultimo - tras));
  out.append(" LIMIT ").append(n);
  out.append(sql.substr(ultimo));
  return out;
}

std::string NombresDeFunciones(std::string_view sql) {
  // LEFT and RIGHT are words of the engine's joins: called as functions they are written as
  // quoted names, which the engine takes for a function's name.
  std::string out;
  Fichas f(sql);
  size_t a = 0, b = 0, copiado = 0;
  std::optional<std::pair<size_t, size_t>> previa;
  while (f.Siguiente(a, b)) {
    // A Left or Right token directly followed by a "(" token, blanks or comments between allowed,
    // is wrapped in double quotes. "LEFT JOIN" is untouched, and so is an already quoted "Left",
    // which is one string token.
    if (previa && sql.substr(a, b - a) == "(") {
      out.append(sql.substr(copiado, previa->first - copiado));
      out += '"';
      out.append(sql.substr(previa->first, previa->second - previa->first));
      out += '"';
      copiado = previa->second;
    }
    previa.reset();
    if (Es(sql, a, b, "Left") || Es(sql, a, b, "Right")) previa.emplace(a, b);
  }
  out.append(sql.substr(copiado));
  return out;
}

// Returns fixed help text in UTF-8. It lists Trim, LTrim, RTrim and IIf, which the engine
// provides, beside the functions registered here.
std::string AyudaFunciones() {
  return "Tambi\xC3\xA9n valen SELECT TOP n \xE2\x80\xA6 (las n primeras filas) y las funciones Left(t, n), "
         "Right(t, n), Mid(t, inicio[, n]), Len(t), UCase(t), LCase(t), Trim(t), LTrim(t), RTrim(t), "
         "Nz(v[, otro]), Val(t), IIf(condici\xC3\xB3n, s\xC3\xAD, no) e InStr([inicio,] t, buscado); "
         "las posiciones empiezan en 1.";
}

}  // namespace conv
