/*
 * Renders SVG text into square transparent pixmaps and gathers several sizes into one icon.
 */
#include "shared/qt/svg.h"

#include <QPainter>
#include <QSvgRenderer>

namespace uf {

QPixmap PintaSvg(const char* svg, int lado) {
  // The drawing is scaled to fill the whole pixmap, whatever the SVG's own size.
  QSvgRenderer r{QByteArray(svg)};
  QPixmap p(lado, lado);
  p.fill(Qt::transparent);
  QPainter pintor(&p);
  r.render(&pintor);
  return p;
}

QIcon IconoSvg(const char* svg) {
  QIcon i;
  for (int lado : {16, 24, 32, 48}) i.addPixmap(PintaSvg(svg, lado));
  return i;
}

}  // namespace uf
