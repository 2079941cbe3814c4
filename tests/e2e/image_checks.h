// Comparisons of window pictures taken from outside the program with the window as drawn here.
#pragma once

#include <QImage>
#include <QRect>

namespace e2e {

// One colour everywhere: nothing was drawn.
bool IsBlank(const QImage& image);

// The share (0..1) of pixels in `area` whose colour differs between the two pictures;
// 1 when `area` is not inside both.
double DifferingShare(const QImage& a, const QImage& b, const QRect& area);

}  // namespace e2e
