/*
 * Holds the window's pictures as SVG text constants and turns them into Qt icons and pixmaps
 * through uf::IconoSvg and uf::PintaSvg. SvgPrograma hands out the program picture's text itself,
 * so that one picture serves as window icon, About logo and raw SVG.
 */
#include "converter/gui/iconos.h"

#include "shared/qt/svg.h"

namespace conv {

namespace {

// A printed listing turning into a grid: torn paper on the left, cells on the right.
const char* const kPrograma =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'>"
    "<path d='M6 6h26v52H6l3-4-3-4 3-4-3-4 3-4-3-4 3-4-3-4 3-4-3-4 3-4z' fill='#fdfbe8' stroke='#6a6a4a' "
    "stroke-width='1.5'/>"
    "<path d='M12 14h16M12 20h14M12 26h16M12 32h12M12 38h16M12 44h14' stroke='#9a9a7a' stroke-width='2'/>"
    "<rect x='30' y='14' width='28' height='36' rx='2' fill='#ffffff' stroke='#1e6b3a' stroke-width='2'/>"
    "<rect x='30' y='14' width='28' height='8' fill='#2e8b57'/>"
    "<path d='M30 31h28M30 40h28M44 14v36' stroke='#1e6b3a' stroke-width='1.5'/></svg>";

// The tool pictures use a 48-unit viewBox and the program picture a 64-unit one.
const char* const kEjecutar =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
    "<ellipse cx='20' cy='11' rx='14' ry='5' fill='#dde3ea' stroke='#4a5a6a' stroke-width='1.5'/>"
    "<path d='M6 11v24c0 3 6 5 14 5s14-2 14-5V11' fill='#dde3ea' stroke='#4a5a6a' stroke-width='1.5'/>"
    "<path d='M6 19c0 3 6 5 14 5s14-2 14-5M6 27c0 3 6 5 14 5s14-2 14-5' fill='none' stroke='#4a5a6a' "
    "stroke-width='1.5'/>"
    "<path d='M28 24l16 10-16 10z' fill='#2e8b57' stroke='#1e6b3a' stroke-width='1.5'/></svg>";

const char* const kExportar =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
    "<rect x='6' y='6' width='30' height='36' rx='2' fill='#ffffff' stroke='#1e6b3a' stroke-width='2'/>"
    "<path d='M6 16h30M6 26h30M21 6v36' stroke='#1e6b3a' stroke-width='1.5'/>"
    "<path d='M28 30h10v-6l8 10-8 10v-6H28z' fill='#1f5fa8'/></svg>";

const char* const kExaminar =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
    "<path d='M4 12h14l4 4h22v24H4z' fill='#f2d27a' stroke='#8a6d1f' stroke-width='2'/></svg>";

}  // namespace

QIcon IconoPrograma() { return uf::IconoSvg(kPrograma); }
// Returns the string literal itself, which lasts for the whole run of the program.
const char* SvgPrograma() { return kPrograma; }
// The About logo is the program picture drawn by uf::PintaSvg at size lado.
QPixmap LogoAcerca(int lado) { return uf::PintaSvg(kPrograma, lado); }
// Each call builds a new QIcon from the SVG text.
QIcon IconoEjecutarSQL() { return uf::IconoSvg(kEjecutar); }
QIcon IconoExportar() { return uf::IconoSvg(kExportar); }
QIcon IconoExaminar() { return uf::IconoSvg(kExaminar); }

}  // namespace conv
