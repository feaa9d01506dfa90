#pragma once
// What statements written for the old text driver expect beyond SQLite's own dialect: a leading
// "SELECT TOP n" and the text functions of that driver, registered on every connection.
//
//   Function                 Result (positions and lengths count characters, 1-based)
//   Left(s, n)               the first n characters of s
//   Right(s, n)              the last n characters of s
//   Mid(s, start[, n])       from position start, n characters (all to the end without n)
//   Len(s)                   number of characters
//   UCase(s), LCase(s)       upper / lower case, accented letters included
//   Trim, LTrim, RTrim(s)    without blanks at both ends / the left / the right (the engine's own)
//   Nz(v[, otro])            v, or when v is NULL: otro, or "" without it
//   Val(s)                   the number at the start of s, blanks skipped, "." as the decimal
//                            point: Val("12abc") = 12, Val(" 1 2,5") = 12, Val("abc") = 0
//   IIf(c, a, b)             a when c is true (not 0, not NULL), else b (the engine's own)
//   InStr([start,] s, t)     position of t in s from start (1), 0 when absent; letter case counts
//
// Any NULL argument but Nz's first and IIf's gives NULL. A negative length or a start below 1 is
// an error of the statement, as it was for the old driver.

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace conv {

// Registers the functions above on "db". Returns an SQLite code.
int RegistraFunciones(sqlite3* db);

// "SELECT [DISTINCT|ALL] TOP n ..." becomes "SELECT [DISTINCT|ALL] ... LIMIT n": only the first
// SELECT of the statement and only when it starts the statement (after blanks and comments);
// strings, quoted or bracketed names and comments are never touched. Anything else is returned
// unchanged.
std::string ReescribeTop(std::string_view sql);

// Left( and Right( written as "Left"( and "Right"(, since the engine reads LEFT and RIGHT as
// words of a join; strings, quoted names and comments untouched.
std::string NombresDeFunciones(std::string_view sql);

// The SQL page's help on the functions and TOP (UTF-8).
std::string AyudaFunciones();

}  // namespace conv
