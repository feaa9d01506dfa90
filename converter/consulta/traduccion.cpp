/*
 * Rewrites statements in the converter's dialect into SQLite's, and lists the words a statement
 * may use as table names. Both scans skip quoted stretches and comments with the same
 * FinDeComillas and EsIdentificador rules. A byte neither scan recognises passes through unchanged
 * or is skipped.
 */
#include "converter/consulta/traduccion.h"

#include <algorithm>
#include <unordered_set>

namespace conv {

namespace {

// Any byte from 0x80 up counts, so the bytes of a UTF-8 letter stay inside one word.
bool EsIdentificador(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '#' || c >= 0x80;
}

// Inner double quotes are doubled: a"b becomes "a""b".
std::string Entrecomilla(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// The end of the quoted stretch opening at sql[i] (a doubled quote stays inside it).
size_t FinDeComillas(std::string_view sql, size_t i) {
  // Returns one past the closing quote, or the text's end if the quote is never closed. For
  // 'it''s' x, j jumps the pair at 3 and 4 and returns 7.
  const char c = sql[i];
  size_t j = i + 1;
  while (j < sql.size()) {
    if (sql[j] == c) {
      if (j + 1 < sql.size() && sql[j + 1] == c) {
        j += 2;
        continue;
      }
      return j + 1;
    }
    ++j;
  }
  return sql.size();
}

}  // namespace

std::string SentenciaCarga(const std::string& fichero) { return "SELECT * FROM [" + fichero + "]"; }

std::string NombreTabla(const std::string& fichero) {
  std::string t = fichero;
  std::replace(t.begin(), t.end(), '.', '#');
  return t;
}

std::string TraduceSentencia(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  size_t i = 0;
  // Copies sql[i, fin) unchanged and moves i to fin.
  auto copia_hasta = [&](size_t fin) {
    out.append(sql.substr(i, fin - i));
    i = fin;
  };
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`') {
      // Quoted stretches are copied whole, so brackets or "#" inside a literal are left alone.
      copia_hasta(FinDeComillas(sql, i));
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      // The newline itself is not part of the comment; the loop copies it on its next pass.
      const size_t fin = sql.find('\n', i);
      copia_hasta(fin == std::string_view::npos ? sql.size() : fin);
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const size_t fin = sql.find("*/", i + 2);
      copia_hasta(fin == std::string_view::npos ? sql.size() : fin + 2);
    } else if (c == '[') {
      const size_t fin = sql.find(']', i + 1);
      if (fin == std::string_view::npos) {
        copia_hasta(sql.size());  // the engine reports the unclosed bracket
      } else {
        // The contents cannot hold "]", since the search stops at the first one.
        out += Entrecomilla(sql.substr(i + 1, fin - i - 1));
        i = fin + 1;
      }
    } else if (EsIdentificador(static_cast<unsigned char>(c)) && c != '#' && c != '$') {
      size_t j = i;
      while (j < sql.size() && EsIdentificador(static_cast<unsigned char>(sql[j]))) ++j;
      const std::string_view palabra = sql.substr(i, j - i);
      if (palabra.find('#') != std::string_view::npos) {  // no number holds "#": a file's name
        out += Entrecomilla(palabra);
        i = j;
      } else {
        copia_hasta(j);
      }
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::vector<std::string> NombresDeSentencia(std::string_view sql) {
  std::vector<std::string> nombres;
  std::unordered_set<std::string> vistos;
  // Empty names and repeats are dropped, and the first-seen order is kept.
  auto anota = [&](std::string nombre) {
    if (!nombre.empty() && vistos.insert(nombre).second) nombres.push_back(std::move(nombre));
  };
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`') {
      const size_t fin = FinDeComillas(sql, i);
      std::string nombre;
      // The contents are unescaped, so 'a''b' gives a'b. An unclosed quote runs to the end with
      // nothing to break on.
      for (size_t k = i + 1; k < fin; ++k) {
        if (sql[k] == c) {
          if (k + 1 == fin) break;  // the closing quote
          ++k;                      // a doubled quote stands for one
        }
        nombre += sql[k];
      }
      anota(std::move(nombre));
      i = fin;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const size_t fin = sql.find('\n', i);
      i = fin == std::string_view::npos ? sql.size() : fin;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const size_t fin = sql.find("*/", i + 2);
      i = fin == std::string_view::npos ? sql.size() : fin + 2;
    } else if (EsIdentificador(static_cast<unsigned char>(c))) {
      size_t j = i;
      while (j < sql.size() && EsIdentificador(static_cast<unsigned char>(sql[j]))) ++j;
      anota(std::string(sql.substr(i, j - i)));
      i = j;
    } else {
      ++i;
    }
  }
  return nombres;
}

}  // namespace conv
