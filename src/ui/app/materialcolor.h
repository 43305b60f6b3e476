#pragma once

#include <QColor>
#include <QList>
#include <QRgb>

namespace ferovine {

// A colour family: the colour itself and ten opaque shades keyed 50, 100,
// 200, ..., 900 (shade 500 is the colour made opaque).
struct MaterialSwatch {
    QRgb primary = 0;          // the colour's own ARGB value, alpha included
    QList<QRgb> shades;        // in the order of shadeKeys()

    // 50, 100, 200, 300, 400, 500, 600, 700, 800, 900.
    static const QList<int> &shadeKeys();
    // The shade of `key`; the primary value for a key that is not a shade.
    QRgb shade(int key) const;

    bool operator==(const MaterialSwatch &) const = default;
};

// Builds the ten-shade family of `color`: shades below 500 move towards
// white, shades above it towards black.
MaterialSwatch createMaterialColor(const QColor &color);

// The standard Material blue family (opaque 2196f3 and its shades).
MaterialSwatch standardBlueSwatch();

// The contrast ratio of two opaque colours, from 1 (same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// `colour` moved away from `against` (darker against a light colour, lighter
// against a dark one), its hue kept, until the two read together with at
// least `ratio`: `colour` itself when they already do. Text on a theme
// colour, or a theme colour as text on a page.
QColor readableShade(const QColor &colour, const QColor &against, double ratio = 4.5);

// The text or icon colour on `fill` (a theme colour, a button): the light ink
// when it reads there with `ratio`, otherwise whichever of the light and the
// dark ink of the palette reads better (a pastel or a yellow takes the dark one).
QColor inkOn(const QColor &fill, double ratio = 4.5);

} // namespace ferovine
