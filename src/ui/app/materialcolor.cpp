#include "ui/app/materialcolor.h"

#include "ui/app/palette.h"

#include <algorithm>
#include <cmath>

namespace ferovine {

const QList<int> &MaterialSwatch::shadeKeys()
{
    static const QList<int> keys{50, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    return keys;
}

QRgb MaterialSwatch::shade(int key) const
{
    const qsizetype i = shadeKeys().indexOf(key);
    return i >= 0 && i < shades.size() ? shades.at(i) : primary;
}

namespace {

// Moves one channel towards white (d > 0) or black (d < 0) by the share |d|.
int tint(int c, double d)
{
    // std::lround rounds halves away from zero.
    if (d >= 0)
        return c + int(std::lround((255 - c) * d));
    return c + int(std::lround(c * d));
}

} // namespace

MaterialSwatch createMaterialColor(const QColor &color)
{
    MaterialSwatch swatch;
    swatch.primary = color.rgba();
    const int r = qRed(swatch.primary);
    const int g = qGreen(swatch.primary);
    const int b = qBlue(swatch.primary);
    for (int key : MaterialSwatch::shadeKeys()) {
        // Strengths 0.05, then 0.1 to 0.9; the key is the strength in thousandths.
        const double strength = key == 50 ? 0.05 : 0.1 * (key / 100);
        const double d = 0.5 - strength;
        swatch.shades.append(qRgb(tint(r, d), tint(g, d), tint(b, d)));
    }
    return swatch;
}

MaterialSwatch standardBlueSwatch()
{
    MaterialSwatch swatch;
    swatch.primary = palette::blue;
    swatch.shades = QList<QRgb>(palette::blueShades.cbegin(), palette::blueShades.cend());
    return swatch;
}

namespace {

double relativeLuminance(const QColor &c)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableShade(const QColor &colour, const QColor &against, double ratio)
{
    // Checked as drawn, opaque and in 8 bits a channel.
    const QColor other = QColor::fromRgb(against.rgb()); // fromRgb drops the alpha
    QColor shade = QColor::fromRgb(colour.rgb());
    // The lightness moves a step at a time: the first shade that reads is the
    // closest to the colour chosen. Black and white always read.
    const float step = relativeLuminance(other) > 0.18 ? -0.01f : 0.01f;
    float hue = 0, saturation = 0, lightness = 0;
    shade.getHslF(&hue, &saturation, &lightness);
    while (contrastRatio(shade, other) < ratio && lightness > 0.0f && lightness < 1.0f) {
        lightness = std::clamp(lightness + step, 0.0f, 1.0f);
        shade = QColor::fromRgb(QColor::fromHslF(hue, saturation, lightness).rgb());
    }
    return shade;
}

QColor inkOn(const QColor &fill, double ratio)
{
    const QColor opaque = QColor::fromRgb(fill.rgb());
    const QColor light = QColor::fromRgb(palette::lightInk);
    const QColor dark = QColor::fromRgb(palette::darkInk);
    const double onLight = contrastRatio(light, opaque);
    return onLight >= ratio || onLight >= contrastRatio(dark, opaque) ? light : dark;
}

} // namespace ferovine
