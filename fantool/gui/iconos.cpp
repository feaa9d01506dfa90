/*
 * Keeps each window picture as an SVG string literal and turns it into a QIcon or QPixmap through
 * uf::IconoSvg and uf::PintaSvg each time an accessor is called. Some pictures splice the HOJA
 * paths in right after the opening svg tag by literal concatenation, so the sheet is painted first
 * and the marks that follow lie over it. HOJA is undefined once the strings are built, so the
 * macro goes no further than this file. The logo string serves three accessors: the icon, the
 * pixmap and the raw text.
 */
#include "fantool/gui/iconos.h"

#include "shared/qt/svg.h"

namespace fan {

namespace {

// A sheet of paper with ruled lines, the base of several pictures.
#define HOJA                                                                         \
  "<path d='M8 4h18l8 8v30H8z' fill='#fdfdf8' stroke='#4a5a6a' stroke-width='1.5'/>" \
  "<path d='M26 4v8h8' fill='#dde3ea' stroke='#4a5a6a' stroke-width='1.5'/>"         \
  "<path d='M13 17h16M13 22h16M13 27h12' stroke='#8a9aaa' stroke-width='1.5'/>"

// A sheet with a magnifying glass: the lens sits over the lower right, and its handle is drawn
// after the lens so the rounded end covers the rim.
const char* const kAnalizar =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>" HOJA
    "<circle cx='30' cy='32' r='7' fill='#cfe6ff' fill-opacity='.7' stroke='#1f5fa8' stroke-width='3'/>"
    "<path d='M35 37l7 7' stroke='#1f5fa8' stroke-width='4' stroke-linecap='round'/></svg>";

// A calendar page with a red header strip, two ring posts and a grid of day cells; a few cells are
// filled blue, the rest grey.
const char* const kPeriodos =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
    "<rect x='5' y='8' width='38' height='34' rx='3' fill='#fdfdf8' stroke='#4a5a6a' stroke-width='1.5'/>"
    "<rect x='5' y='8' width='38' height='8' rx='3' fill='#c0392b'/>"
    "<path d='M14 5v7M34 5v7' stroke='#4a5a6a' stroke-width='3' stroke-linecap='round'/>"
    "<g fill='#dde3ea'><rect x='9' y='20' width='6' height='5'/><rect x='17' y='20' width='6' height='5'/>"
    "<rect x='25' y='20' width='6' height='5'/><rect x='33' y='20' width='6' height='5'/>"
    "<rect x='9' y='28' width='6' height='5'/><rect x='25' y='28' width='6' height='5'/>"
    "<rect x='9' y='35' width='6' height='4'/><rect x='17' y='35' width='6' height='4'/></g>"
    "<g fill='#1f5fa8'><rect x='17' y='28' width='6' height='5'/><rect x='33' y='28' width='6' height='5'/>"
    "<rect x='25' y='35' width='6' height='4'/><rect x='33' y='35' width='6' height='4'/></g></svg>";

// A balance: a post, a beam and two pans hung on thin lines, with the pans painted after their
// lines so they sit on top.
const char* const kNivelar =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
    "<path d='M24 6v34M14 42h20' stroke='#4a5a6a' stroke-width='3' stroke-linecap='round'/>"
    "<path d='M8 12h32' stroke='#4a5a6a' stroke-width='2.5' stroke-linecap='round'/>"
    "<path d='M8 12l-5 14h10zM40 12l-5 14h10z' fill='none' stroke='#8a9aaa' stroke-width='1.5'/>"
    "<path d='M2 26a6 4 0 0 0 12 0zM34 26a6 4 0 0 0 12 0z' fill='#e6b422' stroke='#9a7412'/>"
    "<circle cx='24' cy='6' r='3' fill='#e6b422'/></svg>";

// Two ruled pages marked 1 and 2, split by a dashed vertical line drawn last so it crosses both.
const char* const kAtrasos =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
    "<path d='M4 8h16v32H4z' fill='#fdfdf8' stroke='#4a5a6a' stroke-width='1.5'/>"
    "<path d='M28 8h16v32H28z' fill='#fdfdf8' stroke='#4a5a6a' stroke-width='1.5'/>"
    "<path d='M7 15h10M7 20h10M7 25h10M31 15h10M31 20h10M31 25h10' stroke='#8a9aaa' stroke-width='1.5'/>"
    "<text x='12' y='36' font-family='sans-serif' font-size='8' font-weight='bold' fill='#1f5fa8' "
    "text-anchor='middle'>1</text>"
    "<text x='36' y='36' font-family='sans-serif' font-size='8' font-weight='bold' fill='#c0392b' "
    "text-anchor='middle'>2</text>"
    "<path d='M24 4v40' stroke='#4a5a6a' stroke-width='2' stroke-dasharray='3 3'/></svg>";

// The sheet with a green disc; the white check is drawn after the disc so it shows over it.
const char* const kComprobar =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>" HOJA
    "<circle cx='33' cy='34' r='10' fill='#2e8b57'/>"
    "<path d='M28 34l4 4 7-8' fill='none' stroke='#fff' stroke-width='3' stroke-linecap='round' "
    "stroke-linejoin='round'/></svg>";

// A folder: the back with its tab comes first, then the lighter front drawn over it.
const char* const kExaminar =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
    "<path d='M4 12h14l4 4h22v24H4z' fill='#e6b422' stroke='#9a7412' stroke-width='2'/>"
    "<path d='M4 20h40v20H4z' fill='#f3cf5a' stroke='#9a7412' stroke-width='2'/></svg>";

// Unlike the others it uses a 64-unit viewBox, so its drawing coordinates differ from those of the
// 48-unit icons.
const char* const kLogo =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'>"
    "<circle cx='32' cy='32' r='29' fill='#1f5fa8'/>"
    "<circle cx='32' cy='32' r='20' fill='none' stroke='#fff' stroke-width='7'/>"
    "<path d='M24 27h16M24 32h16M24 37h11' stroke='#e6b422' stroke-width='3' stroke-linecap='round'/>"
    "</svg>";

#undef HOJA

}  // namespace

// Nothing is kept between calls here; each call renders the literal again.
QIcon IconoAnalizar() { return uf::IconoSvg(kAnalizar); }
QIcon IconoPeriodos() { return uf::IconoSvg(kPeriodos); }
QIcon IconoNivelar() { return uf::IconoSvg(kNivelar); }
QIcon IconoAtrasos() { return uf::IconoSvg(kAtrasos); }
QIcon IconoComprobar() { return uf::IconoSvg(kComprobar); }
QIcon IconoExaminar() { return uf::IconoSvg(kExaminar); }
QIcon IconoPrograma() { return uf::IconoSvg(kLogo); }
// Returns a pointer to a static literal that lives as long as the program; the caller must not
// free it.
const char* SvgPrograma() { return kLogo; }
QPixmap Logo(int lado) { return uf::PintaSvg(kLogo, lado); }

}  // namespace fan
