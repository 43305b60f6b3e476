#pragma once

#include "evening/settings.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace ferovine {

// The colours that C++ hands to the window: the state and badge colours of the
// lists, the first-launch colours and the standard theme. They are written here
// once; Theme.qml reads the same values through the singleton below, and
// scripts/check-qml-colours refuses a colour written anywhere else under src/ui.
namespace palette {

// The Material shades the application uses by name (500 of each family).
inline constexpr QRgb blue = 0xff2196f3;
inline constexpr QRgb amber = 0xffffc107;
inline constexpr QRgb green = 0xff4caf50;
inline constexpr QRgb orange = 0xffff9800;
inline constexpr QRgb grey = 0xff9e9e9e;
inline constexpr QRgb black = 0xff000000;
inline constexpr QRgb white = 0xffffffff;

// The two inks of text and icons on a colour of the theme (inkOn): white, or
// black on a pastel or a yellow, so that one of the two reads at 4.5:1 on any
// colour (a grey ink would leave the middle greys at 4:1).
inline constexpr QRgb lightInk = white;
inline constexpr QRgb darkInk = black;

// The ten shades of the standard blue, 50 then 100 to 900.
inline constexpr std::array<QRgb, 10> blueShades{0xffe3f2fd, 0xffbbdefb, 0xff90caf9, 0xff64b5f6, 0xff42a5f5,
                                                 0xff2196f3, 0xff1e88e5, 0xff1976d2, 0xff1565c0, 0xff0d47a1};

// First launch: the theme colour and the colour of drawn numbers (the settings' first values).
inline constexpr QRgb defaultTheme = Settings::DefaultThemeRgb;
inline constexpr QRgb defaultDrawnNumbers = Settings::DefaultDrawnRgb;
static_assert(defaultTheme == blue && defaultDrawnNumbers == green);
// A number of the draw board not drawn yet.
inline constexpr QRgb undrawnNumber = blue;
// Hints of the standard theme, and of a theme built from a chosen colour.
inline constexpr QRgb standardHint = grey;
inline constexpr QRgb chosenThemeHint = amber;

// Cards: « Nouveau », « Imprimé », « Vendu », and a state the list does not know.
inline constexpr QRgb cardNew = blue;
inline constexpr QRgb cardPrinted = amber;
inline constexpr QRgb cardSold = green;
inline constexpr QRgb cardUnknown = black;
// Games: draft, started, done, and a state the list does not know.
inline constexpr QRgb gameDraft = blue;
inline constexpr QRgb gameStarted = amber;
inline constexpr QRgb gameDone = green;
inline constexpr QRgb gameUnknown = grey;
// Prizes: draft, pending, validated.
inline constexpr QRgb prizeDraft = grey;
inline constexpr QRgb prizePending = orange;
inline constexpr QRgb prizeValidated = green;

} // namespace palette

// The palette for QML: Theme.qml binds its roles of the same meaning to these
// (ColourPalette.blue, ColourPalette.green...), so that a list's badge and the
// page around it never drift apart. (QtQuick already has a type named Palette.)
class ColourPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor grey READ grey CONSTANT)
    Q_PROPERTY(QColor defaultTheme READ defaultTheme CONSTANT)
    Q_PROPERTY(QColor defaultDrawnNumbers READ defaultDrawnNumbers CONSTANT)

public:
    explicit ColourPalette(QObject *parent = nullptr) : QObject(parent) {}

    static QColor blue() { return QColor::fromRgba(palette::blue); }
    static QColor amber() { return QColor::fromRgba(palette::amber); }
    static QColor green() { return QColor::fromRgba(palette::green); }
    static QColor orange() { return QColor::fromRgba(palette::orange); }
    static QColor grey() { return QColor::fromRgba(palette::grey); }
    static QColor defaultTheme() { return QColor::fromRgba(palette::defaultTheme); }
    static QColor defaultDrawnNumbers() { return QColor::fromRgba(palette::defaultDrawnNumbers); }
};

} // namespace ferovine
