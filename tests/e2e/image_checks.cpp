/*
 * Compares window pictures pixel by pixel with the alpha byte masked off: blank means every pixel
 * matches the top-left one, and difference is a share taken over a rectangle.
 */
#include "image_checks.h"

namespace e2e {

bool IsBlank(const QImage& image) {
  if (image.isNull()) return true;
  const QRgb first = image.pixel(0, 0) & RGB_MASK;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & RGB_MASK) != first) return false;
  return true;
}

double DifferingShare(const QImage& a, const QImage& b, const QRect& area) {
  if (area.isEmpty() || !a.rect().contains(area) || !b.rect().contains(area)) return 1.0;
  long differing = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((a.pixel(x, y) & RGB_MASK) != (b.pixel(x, y) & RGB_MASK)) ++differing;
  // Example: 3 differing pixels in a 10x10 area give 0.03.
  return static_cast<double>(differing) / (static_cast<double>(area.width()) * area.height());
}

}  // namespace e2e
