// Every page and every dialog of the window, light and dark, at the two window
// sizes of the evening, with the blue of the first launch and with a pastel, a
// yellow and a deep theme colour: what a dialog holds lies inside it, and
// every text and icon reads against what is behind it. Each run lists every
// offender at once.
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "testsupport/loadedwindow.h"
#include "testsupport/quickscene.h"
#include "testsupport/testenv.h"
#include "ui/app/lotoappstate.h"
#include "ui/components/lazydialogs.h"
#include "ui/app/materialcolor.h"
#include "ui/app/thememanager.h"

#include <QFile>
#include <QFont>
#include <QSet>
#include <QQmlProperty>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

// Walks a loaded application window through its pages, dialogs and some states that only a click
// shows, and gathers as text what is hard to read or spills out of its place. The helpers work on
// the live item tree: colours are read from the painted rectangles, positions are mapped to the
// scene, and each finding is appended to one list of strings passed down by pointer. The boxes are
// seeded before the window is loaded, and each data row of the survey then sets theme and size
// before it looks at anything. The list is judged only at the end of a row, so one bad dialog does
// not hide the next.
Q_IMPORT_QML_PLUGIN(FerovinePlugin)

using namespace ferovine;

namespace {

// ---- colours ------------------------------------------------------------------

double relativeLuminance(const QColor &c)
{
    // Turns a gamma-coded sRGB channel (0 to 1) into linear light, with a straight line near black
    // and a power curve above it. A channel of 0.5 gives about 0.214, so averaging the coded
    // values instead would overrate mid greys.
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has luminance 1 and black 0.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The order of the two colours does not matter, since the lighter one is always put on top of the
// fraction.
double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 on both sides keeps the divisor above zero for black. Black on white gives 1.05 /
    // 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` at `alpha` painted over the opaque `below`.
QColor over(const QColor &top, double alpha, const QColor &below)
{
    // Black at alpha 0.5 over white gives 0 * 0.5 + 1 * 0.5 = 0.5 in each channel. The alpha that
    // `top` itself carries is not read here: callers must have multiplied it into `alpha`.
    const auto mix = [alpha](double t, double b) { return t * alpha + b * (1.0 - alpha); };
    return QColor::fromRgbF(float(mix(top.redF(), below.redF())), float(mix(top.greenF(), below.greenF())),
                            float(mix(top.blueF(), below.blueF())));
}

QString colourText(const QColor &c)
{
    // The alpha is written out only for a translucent colour, as in #80ffffff, so that a report
    // shows why a seemingly strong colour reads faintly.
    return c.alpha() == 255 ? c.name() : c.name(QColor::HexArgb);
}

// ---- items ---------------------------------------------------------------------

double effectiveOpacity(const QQuickItem *item)
{
    // Opacity multiplies down the tree: an item at 0.5 in a parent at 0.5 is painted at 0.25. The
    // item's own opacity is part of the product.
    double opacity = 1.0;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

bool isText(const QQuickItem *item)
{
    // The check goes by class name and accepts derived classes, so labels and text fields count
    // too, without Qt's private headers.
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput")
        || item->inherits("QQuickTextEdit");
}

bool containsScenePoint(const QQuickItem *item, QPointF scenePoint)
{
    // The point is taken into the item's own coordinates, so scaling or rotation of the item or
    // its ancestors is accounted for.
    const QPointF local = item->mapFromScene(scenePoint);
    return QRectF(0, 0, item->width(), item->height()).contains(local);
}

// The named items above `item`, then its class: enough to find it in the QML.
QString itemPath(const QQuickItem *item)
{
    QStringList names;
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        if (!up->objectName().isEmpty())
            names.prepend(up->objectName());
    // Only the four nearest named ancestors are kept, because those are the ones that narrow the
    // search.
    while (names.size() > 4)
        names.removeFirst();
    // Classes made from QML files carry a number that changes between builds.
    static const QRegularExpression generated(QStringLiteral("_QML(TYPE)?_\\d+$"));
    // An unnamed item is given by its class without the generated ending: SettingsPage_QMLTYPE_12
    // becomes SettingsPage.
    names.append(item->objectName().isEmpty()
                     ? QString::fromLatin1(item->metaObject()->className()).remove(generated)
                     : item->objectName());
    return names.join(QLatin1Char('/'));
}

// The children of `parent` in paint order (z first, then declaration order).
QList<QQuickItem *> paintOrder(const QQuickItem *parent)
{
    QList<QQuickItem *> children = parent->childItems();
    // The sort must be stable: siblings with equal z are painted in the order they are declared,
    // and an unstable sort could swap a label with the fill behind it.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

// One coat of paint. `alpha` already combines the colour's own alpha with the opacity of the item
// and its ancestors, so it alone decides how strongly `colour` covers what is below.
struct Layer {
    QColor colour;
    double alpha;
};

// A filled rectangle under `point`, as a layer (alpha 0 when it is not one).
Layer fillAt(const QQuickItem *item, QPointF point)
{
    if (!item->inherits("QQuickRectangle") || !item->isVisible() || !containsScenePoint(item, point))
        return {{}, 0.0};
    const QColor colour = item->property("color").value<QColor>();
    // A colour of alpha 0.5 on an item shown at opacity 0.5 counts as a layer of 0.25.
    return {colour, colour.alphaF() * effectiveOpacity(item)};
}

// The colour behind the centre of `text`: filled rectangles found walking up
// the tree (the item's own background, the siblings painted before each
// ancestor, the ancestors themselves) down to the first opaque one, over the
// window's colour.
QColor backdrop(const QQuickWindow *window, const QQuickItem *text)
{
    // The backdrop is sampled at this single point, in scene coordinates so that it can be tested
    // against items anywhere in the tree.
    const QPointF point = text->mapToScene(QPointF(text->width() / 2, text->height() / 2));
    QList<Layer> layers;
    // The share of the deeper colours that still shows through the layers found so far. Two layers
    // of 0.5 leave 0.5 * 0.5 = 0.25; an opaque one leaves 0 and ends the search.
    double uncovered = 1.0;
    const auto add = [&](const Layer &layer) {
        if (layer.alpha <= 0.001 || uncovered < 0.001)
            return;
        layers.append(layer);
        uncovered *= 1.0 - layer.alpha;
    };
    // A plain text item has no `background` property, which gives a null pointer here; a text
    // field does, and its fill lies nearest to the text.
    if (const auto *own = text->property("background").value<QQuickItem *>())
        add(fillAt(own, point));
    // `child` remembers the branch the walk came up through, so that in each parent only the
    // siblings painted before that branch are considered.
    const QQuickItem *child = text;
    for (const QQuickItem *parent = text->parentItem(); parent && uncovered >= 0.001;
         child = parent, parent = parent->parentItem()) {
        const QList<QQuickItem *> siblings = paintOrder(parent);
        // Siblings are visited from the nearest below the branch down to the first painted, which
        // keeps `layers` ordered from top to bottom. The cast only lets the pointer be compared
        // with the list's non-const ones.
        for (qsizetype i = siblings.indexOf(const_cast<QQuickItem *>(child)) - 1; i >= 0; --i)
            add(fillAt(siblings.at(i), point));
        // The parent comes after its children because its own fill is painted beneath them.
        add(fillAt(parent, point));
    }
    // The window's colour is made opaque as the last resort, so the blend has a solid base even
    // when no layer was found.
    QColor colour = window->color();
    colour.setAlpha(255);
    // The layers were collected from the top down, but blending has to start with the deepest one,
    // hence the reverse iteration.
    for (auto it = layers.crbegin(); it != layers.crend(); ++it)
        colour = over(it->colour, it->alpha, colour);
    return colour;
}

QString textOf(const QQuickItem *item)
{
    // Collapsing white space makes a blank label count as empty. It also turns tabs in the text
    // into spaces, which matters because a tab separates the two halves of an offence.
    return item->property("text").toString().simplified();
}

bool isIcon(const QQuickItem *item)
{
    // Icons are glyphs of an icon font in ordinary text items, so the font family is what tells
    // them from words.
    return item->property("font").value<QFont>().family() == QLatin1String("Material Icons");
}

// Text of 24 px and more, or bold text of 18.66 px and more, is "large" (3:1),
// as are icons (checked where they stand on the theme colour: the round buttons).
double requiredRatio(const QQuickItem *item)
{
    if (isIcon(item))
        return 3.0;
    const QFont font = item->property("font").value<QFont>();
    // A font sized in points reports a pixel size of -1 and is converted at 96 dpi: 18 pt is 24
    // px, and 14 pt is about 18.67 px, which is large only when bold.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    const bool bold = font.weight() >= QFont::Bold;
    // The conditional applies to the whole "or": large text needs 3:1, everything else 4.5:1.
    return pixels >= 24.0 || (bold && pixels >= 18.66) ? 3.0 : 4.5;
}

// Inside every clipping item above it and inside the window.
bool shown(const QQuickWindow *window, const QQuickItem *item)
{
    // The centre decides, as in backdrop(): an item cut off at its edge is still checked while its
    // middle can be seen.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!QRectF(0, 0, window->width(), window->height()).contains(centre))
        return false;
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        if (up->clip() && !containsScenePoint(up, centre))
            return false;
    return true;
}

// Walks the tree below `item` and appends one offence for each text that falls short of its
// required ratio. `where` names the page or dialog in the report.
void surveyTexts(const QQuickWindow *window, const QQuickItem *item, const QString &where,
                 QStringList *offences)
{
    // Opacity can only fall further down the tree, so a nearly transparent item rules out its
    // whole subtree.
    if (!item->isVisible() || effectiveOpacity(item) < 0.05)
        return;
    // Disabled text is meant to look faint and is not measured, but its children are still visited
    // below.
    if (isText(item) && item->isEnabled() && item->width() > 0 && item->height() > 0) {
        const QString text = textOf(item);
        if (!text.isEmpty() && shown(window, item)) {
            QColor colour = item->property("color").value<QColor>();
            // Lightness is bounded as well as saturation because HSL calls faint tints saturated:
            // #fffafa has saturation 1 although it looks white, and its lightness of 0.99 keeps it
            // out.
            const QColor behind = backdrop(window, item);
            // Icons are checked on a coloured fill (a round button, a header in
            // the theme colour); on the page's greys they are decoration.
            const bool colouredFill = behind.hslSaturationF() > 0.35 && behind.lightnessF() > 0.25
                                      && behind.lightnessF() < 0.85;
            if (isIcon(item) && !colouredFill)
                return;
            // What the eye sees is the text blended into its backdrop. White text at half opacity
            // on black is a mid grey with a ratio of about 5.3, not 21.
            const QColor seen = over(colour, colour.alphaF() * effectiveOpacity(item), behind);
            const double ratio = contrastRatio(seen, behind);
            const double required = requiredRatio(item);
            // The part before the tab says where and what, the part after it gives the
            // measurements; survey() splits the line there. The colour printed is the item's own,
            // before blending.
            if (ratio < required)
                offences->append(QStringLiteral("%1: contrast of \"%2\" at %3\t%4 < %5 (%6 on %7)")
                                     .arg(where, text.left(40), itemPath(item))
                                     .arg(ratio, 0, 'f', 2)
                                     .arg(required, 0, 'f', 1)
                                     .arg(colourText(colour), colourText(behind)));
        }
    }
    for (const QQuickItem *child : item->childItems())
        surveyTexts(window, child, where, offences);
}

// Every visible item under `item` lies inside `box` (items that clip cut
// their children at their own edge), and what a list row holds lies inside
// the row, never over the next one.
void surveyBounds(const QQuickItem *item, const QRectF &box, const QString &where, QStringList *offences)
{
    // The item's own opacity is enough here, since the recursion never gets below an ancestor that
    // is fully transparent.
    if (!item->isVisible() || item->opacity() <= 0.0)
        return;
    // The style's elevation shadows spread past their control on purpose.
    const QList<QQuickItem *> children = item->childItems();
    // An item that is such an effect, or has one as a direct child, is left out together with
    // everything below it.
    if (item->inherits("QQuickShaderEffectSource")
        || std::any_of(children.cbegin(), children.cend(),
                       [](const QQuickItem *c) { return c->inherits("QQuickShaderEffectSource"); }))
        return;
    if (item->width() > 0 && item->height() > 0) {
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // Half a pixel of slack absorbs fractional layout positions: in a box that ends at 400, a
        // right edge at 400.4 passes and one at 400.6 is reported.
        if (!box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect)) {
            const QString text = isText(item) ? QStringLiteral(" \"%1\"").arg(textOf(item).left(30)) : QString();
            offences->append(QStringLiteral("%1: %2%3 outside its dialog or row\tat (%4,%5 %6x%7) in (%8,%9 %10x%11)")
                                 .arg(where, itemPath(item), text)
                                 .arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
                                 .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()));
            return; // one line for a whole subtree
        }
    }
    if (item->clip())
        return;
    // Below a list row the limit narrows from the dialog to the row itself. A label that hangs 10
    // px under its row is reported even if it is still well inside the dialog.
    const QRectF inner = item->inherits("QQuickItemDelegate")
        ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
        : box;
    for (const QQuickItem *child : item->childItems())
        surveyBounds(child, inner, where, offences);
}

// An object counts as its own ancestor. The walk follows QObject parents and not parent items,
// because a popup is an object without a place in the item tree.
bool isAncestor(const QObject *ancestor, const QObject *object)
{
    for (; object; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}

} // namespace

// Qt Test runs the private slots in their order of declaration on one shared window, so each test
// has to leave it on the dashboard with its dialogs closed.
class TestViewSurvey : public QObject {
    Q_OBJECT

    test::LoadedWindow m_loaded;
    // Belongs to `m_loaded` and stays null until initTestCase() has loaded the window; the helpers
    // below use it without a check.
    QQuickWindow *m_window = nullptr;

    QQuickItem *navigator() const { return m_window->findChild<QQuickItem *>(QStringLiteral("navigator")); }
    QQuickItem *currentPage() const { return navigator()->property("currentItem").value<QQuickItem *>(); }

    // Searches the object tree anew at each call, because dialogs may be created between two calls
    // and a kept list would miss them.
    QList<QObject *> popups() const
    {
        QList<QObject *> found;
        for (QObject *object : m_window->findChildren<QObject *>())
            if (object->inherits("QQuickPopup"))
                found.append(object);
        return found;
    }

    // Closes whatever popup a page opened by itself (the draw page's games).
    bool closeAllPopups()
    {
        for (QObject *popup : popups())
            if (popup->property("visible").toBool())
                QMetaObject::invokeMethod(popup, "close");
        // Closing may play an exit transition, so the popups stay visible for a while after the
        // call. The result is false if one is still visible when the wait runs out.
        return QTest::qWaitFor([this] {
            const QList<QObject *> all = popups();
            return std::none_of(all.cbegin(), all.cend(),
                                [](QObject *p) { return p->property("visible").toBool(); });
        });
    }

    // The dialogs a page declares (the window's own on the dashboard), those
    // made only when first opened (LazyDialog) included: they are made here.
    QList<QObject *> dialogsOf(const QQuickItem *page, bool withGlobal) const
    {
        // This has to come before popups() is called, which can only find dialogs that exist.
        makeLazyDialogs(page);
        QList<QObject *> found;
        for (QObject *popup : popups()) {
            // Leaves out drop-down lists and other plain popups, which are not dialogs with a
            // frame to check.
            if (!popup->inherits("QQuickDialog"))
                continue;
            // A page's dialogs have the page among their parents. The window's own have no tie to
            // the navigator, which is how `withGlobal` picks them out without picking up those of
            // another page.
            if (isAncestor(page, popup) || (withGlobal && !isAncestor(navigator(), popup)))
                found.append(popup);
        }
        return found;
    }

    void setField(const char *name, const QString &text)
    {
        // A field that is not found is passed over, so the dialog is then surveyed with that field
        // as it was.
        if (QQuickItem *field = test::findVisible(m_window, QLatin1String(name)))
            field->setProperty("text", text);
    }

    // Opens `dialog` filled as a volunteer would leave it before it is checked.
    void openFilled(QObject *dialog)
    {
        // Dialogs with an opening method of their own are opened through it, by object name; any
        // other dialog takes the plain open().
        const QString name = dialog->objectName();
        if (name == QLatin1String("manualDialog")) {
            QMetaObject::invokeMethod(dialog, "openManual");
            setField("cell_0", QStringLiteral("5"));   // valid
            setField("cell_1", QStringLiteral("93"));  // out of its column
            setField("cell_11", QStringLiteral("23"));
        } else if (name == QLatin1String("saleDialog")) {
            QMetaObject::invokeMethod(dialog, "openSale");
            setField("buyerPhone", QStringLiteral("0612345678"));
            setField("buyerEmail", QStringLiteral("jean.dupont@exemple.fr"));
            // Letters in the price field make it invalid, so that its error message takes up room
            // and is surveyed too.
            setField("buyerPrice", QStringLiteral("deux"));
            QMetaObject::invokeMethod(dialog, "validate"); // both messages shown
        } else if (name == QLatin1String("buyerDialog")) {
            QMetaObject::invokeMethod(dialog, "openEdit");
        } else {
            QMetaObject::invokeMethod(dialog, "open");
        }
    }

    void surveyDialog(QObject *dialog, const QString &where, QStringList *offences)
    {
        // No transitions: the dialog is checked where it comes to rest.
        QQmlProperty::write(dialog, QStringLiteral("enter"), QVariant::fromValue<QObject *>(nullptr));
        // Both transitions are cleared on the dialog object itself, so a second survey of the same
        // dialog also runs without them.
        QQmlProperty::write(dialog, QStringLiteral("exit"), QVariant::fromValue<QObject *>(nullptr));
        // With no enter transition left to bring them back, an opacity or scale lowered by an
        // earlier exit transition would otherwise stay and spoil the measurements.
        dialog->setProperty("opacity", 1.0);
        dialog->setProperty("scale", 1.0);
        openFilled(dialog);
        const QString at = where + QLatin1Char(' ') + dialog->objectName();
        // A dialog that does not open within 3 seconds becomes an offence instead of stopping the
        // test, so the remaining dialogs are still surveyed.
        if (!QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 3000)) {
            offences->append(at + QStringLiteral(": does not open"));
            return;
        }
        // Layouts place their items during polish; measured earlier, they could still be at old
        // positions.
        QQuickTest::qWaitForPolish(m_window);
        const auto *content = dialog->property("contentItem").value<QQuickItem *>();
        // The content's parent is the popup's own item, which also holds the header, the footer
        // and the background, so its rectangle is that of the entire dialog.
        const QQuickItem *frame = content ? content->parentItem() : nullptr;
        if (!frame) {
            offences->append(at + QStringLiteral(": no content"));
            return;
        }
        const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        // The page behind a modal dialog is dimmed, never washed out. The
        // dimming layer fades in: the wait ends as soon as it is there, and is
        // long enough for a machine busy with other tests.
        if (dialog->property("modal").toBool()) {
            // The window's colour stands for the page here; the page's own items are not sampled.
            const QColor page = m_window->color();
            const auto dimmedPage = [&] {
                QColor dimmed = page;
                // The dimming layer is a sibling painted before the dialog's frame. The loop goes
                // from the bottom up, blending each fill over the last, and stops at the frame
                // since later items do not lie behind it.
                for (const QQuickItem *sibling : paintOrder(frame->parentItem())) {
                    if (sibling == frame)
                        break;
                    const Layer layer = fillAt(sibling, box.center());
                    if (layer.alpha > 0)
                        dimmed = over(layer.colour, layer.alpha, dimmed);
                }
                return dimmed;
            };
            // Dimmed means that at least a fifth of the luminance is gone. Half-transparent black
            // over white leaves about 0.21 of it, well under the limit of 0.8.
            const auto darker = [&] { return relativeLuminance(dimmedPage()) < 0.8 * relativeLuminance(page); };
            if (!QTest::qWaitFor(darker, 3000))
                offences->append(QStringLiteral("%1: the page behind is not dimmed\t%2 under the dialog, from %3")
                                     .arg(at, dimmedPage().name(), page.name()));
        }
        // The background is the surface of the dialog and not something it holds, so it is
        // excluded from the bounds check; the frame's other children are each held against the
        // frame.
        const auto *background = dialog->property("background").value<QQuickItem *>();
        for (const QQuickItem *child : frame->childItems())
            if (child != background)
                surveyBounds(child, box, at, offences);
        surveyTexts(m_window, frame, at, offences);
        QMetaObject::invokeMethod(dialog, "close");
        // The next dialog must not open over one that is still visible, whose dimming layer would
        // count as part of the backdrop.
        if (!QTest::qWaitFor([dialog] { return !dialog->property("visible").toBool(); }, 3000))
            offences->append(at + QStringLiteral(": does not close"));
    }

    // Surveys the current page, then each of its dialogs in turn. `withGlobal` adds the window's
    // own dialogs.
    void surveyPage(const QString &where, bool withGlobal, QStringList *offences)
    {
        QQuickItem *page = currentPage();
        QVERIFY(page);
        // An open popup would cover the page with its dimming layer, so all are closed before the
        // page's texts are read.
        QVERIFY(closeAllPopups());
        QQuickTest::qWaitForPolish(m_window);
        // The page alone: a dialog the page opens by itself is surveyed below.
        surveyTexts(m_window, navigator(), where, offences);
        for (QObject *dialog : dialogsOf(page, withGlobal)) {
            surveyDialog(dialog, where, offences);
            if (dialog->objectName() == QLatin1String("progressDialog")) {
                // The dialog has two faces that depend on this property. It is set back afterwards
                // so that later rows start again with the progress view.
                dialog->setProperty("summary", true); // the same dialog as the evening's summary
                surveyDialog(dialog, where, offences);
                dialog->setProperty("summary", false);
            }
        }
    }

    // The hall's screen, opened as the draw page opens it, with numbers drawn,
    // at the size of the organiser's window.
    void surveyPublicScreen(const QString &where, QSize size, QStringList *offences)
    {
        QQuickItem *page = currentPage();
        // The draw is driven through the page's state object, by name, without clicking numbers on
        // the board.
        auto *draw = page->findChild<QObject *>(QStringLiteral("lotoPageState"));
        QVERIFY(draw);
        for (const int n : {16, 75, 3, 42, 88, 61})
            QMetaObject::invokeMethod(draw, "addNumber", Q_ARG(int, n));
        QVERIFY(closeAllPopups()); // a winner announced
        // The hall's screen is a window of its own and is passed on as such: its size and its
        // colour, not those of the main window, are what the text survey works with.
        auto *screen = qobject_cast<QQuickWindow *>(page->findChild<QObject *>(QStringLiteral("publicScreen")));
        QVERIFY(screen);
        QVERIFY(QMetaObject::invokeMethod(page, "togglePublicScreen"));
        QTRY_VERIFY(screen->isVisible());
        screen->resize(size);
        // A resize takes effect only once the platform has applied it, so the size is awaited
        // before the layout is.
        QTRY_COMPARE(screen->size(), size);
        QQuickTest::qWaitForPolish(screen);
        surveyTexts(screen, screen->contentItem(), where + QStringLiteral(" publicScreen"), offences);
        // The same method opens and closes the screen, so it has to be called exactly once more to
        // leave the page as it was found.
        QVERIFY(QMetaObject::invokeMethod(page, "togglePublicScreen"));
        QTRY_VERIFY(!screen->isVisible());
    }

    // Fills the boxes with enough games, cards and prizes for lists, current rows and dialogs to
    // have something to show. It must run before the window is loaded.
    static void seedEvening()
    {
        BoxStore &store = test::documentsEvening().store();
        const auto games = store.open(QString::fromLatin1(GamesBoxName));
        const auto cards = store.open(QString::fromLatin1(CardsBoxName));
        const auto prizes = store.open(QString::fromLatin1(PrizesBoxName));
        // Two games played, with more winners than one line holds.
        const QList<std::tuple<QString, bool, QString>> evening{
            {GameType::Quine, true,
             QStringLiteral("Carton n°1 (Jean Dupont), Carton n°2 (Marie-Claire Fontaine-Delacroix), "
                            "Carton n°3 (Association sportive)")},
            {GameType::DoubleQuine, true, QStringLiteral("Carton n°2 (Marie-Claire Fontaine-Delacroix)")},
            {GameType::FullCard, false, QString()},
            {GameType::Other, false, QString()}};
        QList<std::pair<BoxKey, Value>> gameEntries;
        for (qsizetype i = 0; i < evening.size(); ++i) {
            // `done` settles several fields at once: the first two games are finished and have
            // winners, the other two are drafts without one.
            const auto &[type, done, winner] = evening[i];
            auto game = std::make_shared<Game>(i + 1, QStringLiteral("Partie %1").arg(i + 1), type,
                                               QStringLiteral("Panier garni"), done, done,
                                               done ? GameState::Done : GameState::Draft, QList<qint64>{},
                                               QStringLiteral("Ligne du milieu"), true, winner);
            gameEntries.append({game->id, game});
        }
        games->putMany(gameEntries);
        // The fixed seed gives the cards the same numbers in each run, so an offence can be
        // reproduced.
        QRandomGenerator random(16);
        QList<std::pair<BoxKey, Value>> cardEntries;
        for (int n = 1; n <= 6; ++n) {
            // Cards 1 and 2 are sold and have a buyer and a price; cards 3 to 6 are new and have
            // neither, so both looks of a card appear in the list.
            const bool sold = n <= 2;
            auto card = std::make_shared<LottoCard>(
                n, QStringLiteral("2024-001"), QStringLiteral("2024-07-01"),
                sold ? CardState::Sold : CardState::New, QStringLiteral("Comité des fêtes"),
                sold ? std::optional<QString>(QStringLiteral("Jean Dupont")) : std::nullopt, false,
                std::optional<QString>(QStringLiteral("jean.dupont@exemple.fr")),
                std::optional<QString>(QStringLiteral("0612345678")),
                sold ? std::optional<double>(2.5) : std::nullopt);
            // The generator asks for a number below a given bound, and bounded() returns 0 to
            // `below` - 1.
            card->numbersList = LottoCard::generateCardNumbers([&random](quint32 below) { return random.bounded(below); });
            cardEntries.append({card->id, card});
        }
        cards->putMany(cardEntries);
        QList<std::pair<BoxKey, Value>> prizeEntries;
        auto prize = std::make_shared<Prize>(QStringLiteral("Panier garni"), QStringLiteral("Épicerie du village"),
                                             35.5, PrizeStatus::validated, 1);
        prizeEntries.append({prize->id, prize});
        prizes->putMany(prizeEntries);
        store.closeAll();
    }

private slots:
    void initTestCase()
    {
        // Seeding comes first so that the pages find the records when they load their lists.
        seedEvening();
        QVERIFY2(m_loaded.load(), qPrintable(m_loaded.messageText()));
        m_window = m_loaded.window();
    }

    // A filled field keeps its name above it; the price says what it counts.
    void fieldsKeepTheirNames()
    {
        LotoAppState &root = test::testApp().routes();
        QVERIFY(root.push(Route::cards));
        // The page fills its lists after it has opened, so being on the navigator is not enough:
        // it must report `ready` and have come to rest.
        QTRY_VERIFY(currentPage()->property("ready").toBool() && test::settled(currentPage()));
        // Finds the name by convention: the label of buyerName is the visible item buyerNameLabel.
        // A hidden label gives the substitute text, which then shows up in the failed comparison.
        const auto label = [this](const char *field) {
            QQuickItem *item = test::findVisible(m_window, QLatin1String(field) + QLatin1String("Label"));
            return item ? item->property("text").toString() : QStringLiteral("(no name shown)");
        };
        QObject *sale = m_window->findChild<QObject *>(QStringLiteral("saleDialog"));
        QVERIFY(sale);
        QMetaObject::invokeMethod(sale, "openSale");
        QTRY_VERIFY(sale->property("opened").toBool());
        // The fields are filled only after the dialog has opened, because setField() looks for
        // visible items.
        setField("buyerName", QStringLiteral("Jean Dupont"));
        setField("buyerPhone", QStringLiteral("0612345678"));
        setField("buyerEmail", QStringLiteral("jean.dupont@exemple.fr"));
        setField("buyerPrice", QStringLiteral("2.5"));
        QCOMPARE(label("buyerName"), QStringLiteral("Nom / prénom *"));
        QCOMPARE(label("buyerPhone"), QStringLiteral("Téléphone"));
        QCOMPARE(label("buyerEmail"), QStringLiteral("Email"));
        QCOMPARE(label("buyerPrice"), QStringLiteral("Prix unitaire"));
        QQuickItem *price = test::findVisible(m_window, QStringLiteral("buyerPrice"));
        QVERIFY(price);
        bool unitShown = false;
        // The unit is no part of the field's text; it is looked for among the items next to the
        // field, and a hidden one does not count.
        for (QQuickItem *sibling : price->parentItem()->childItems())
            unitShown = unitShown || (sibling->isVisible() && sibling->property("text").toString() == QStringLiteral("€ par carton"));
        QVERIFY2(unitShown, "the price field does not say « € par carton »");
        QMetaObject::invokeMethod(sale, "close");
        QTRY_VERIFY(!sale->property("visible").toBool());

        QObject *manual = m_window->findChild<QObject *>(QStringLiteral("manualDialog"));
        QVERIFY(manual);
        QMetaObject::invokeMethod(manual, "openManual");
        QTRY_VERIFY(manual->property("opened").toBool());
        QCOMPARE(label("manualNumber"), QStringLiteral("Numéro du carton"));
        QCOMPARE(label("manualBatch"), QStringLiteral("Numéro de lot"));
        QMetaObject::invokeMethod(manual, "close");
        QTRY_VERIFY(!manual->property("visible").toBool());
        root.pop();
        // Waits for the page transition to end, so that the next test can push a page at once.
        QTRY_VERIFY(!navigator()->property("busy").toBool());
    }

    // Under another theme colour the dialogs' main buttons take that colour.
    void dialogButtonsFollowTheTheme()
    {
        // Purple is far from the blue of the first launch on the colour wheel, so a button that
        // kept the old colour fails the hue check.
        const MaterialSwatch purple = createMaterialColor(QColor(0x9c, 0x27, 0xb0));
        ThemeManager &theme = test::testApp().theme();
        theme.setThemes(ThemeManager::themeFromSwatch(purple, false), ThemeManager::themeFromSwatch(purple, true));
        theme.setLightMode();
        LotoAppState &root = test::testApp().routes();
        QVERIFY(root.push(Route::cards));
        QTRY_VERIFY(currentPage()->property("ready").toBool() && test::settled(currentPage()));
        for (const char *name : {"batchDialog", "manualDialog"}) {
            QObject *dialog = m_window->findChild<QObject *>(QLatin1String(name));
            QVERIFY(dialog);
            QMetaObject::invokeMethod(dialog, "open");
            QTRY_VERIFY(dialog->property("opened").toBool());
            const auto *footer = dialog->property("footer").value<QQuickItem *>();
            QVERIFY(footer);
            QList<QQuickItem *> buttons = footer->findChildren<QQuickItem *>();
            QQuickItem *main = nullptr;
            // The main button is recognised as the one that is not flat; if there were several,
            // the last one found would be taken.
            for (QQuickItem *item : buttons)
                if (item->inherits("QQuickButton") && !item->property("flat").toBool())
                    main = item;
            QVERIFY2(main, name);
            const auto *fill = main->property("background").value<QQuickItem *>();
            QVERIFY(fill);
            const QColor colour = fill->property("color").value<QColor>();
            // Hue is an angle, so the shorter way round counts: hues 358 and 4 differ by 354 one
            // way and by 360 - 354 = 6 the other, which passes. Comparing hue alone allows the
            // button another shade of the theme colour.
            const int hueGap = std::abs(colour.hslHue() - theme.primary().hslHue());
            QVERIFY2(std::min(hueGap, 360 - hueGap) <= 12,
                     qPrintable(QStringLiteral("%1: %2 under the theme colour %3")
                                    .arg(QLatin1String(name), colour.name(), theme.primary().name())));
            QMetaObject::invokeMethod(dialog, "close");
            QTRY_VERIFY(!dialog->property("visible").toBool());
        }
        root.pop();
        QTRY_VERIFY(!navigator()->property("busy").toBool());
        // The purple theme is dropped so that it does not carry over into the tests that follow.
        theme.reset();
    }

    void survey_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("themeColour"); // empty: the blue of the first launch
        // Two sizes in light and dark give four rows, and the three colours below in light and
        // dark add six, so survey() runs ten times.
        for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)})
            for (const bool dark : {false, true})
                QTest::addRow("%dx%d %s", size.width(), size.height(), dark ? "dark" : "light")
                    << size << dark << QString();
        // A pastel, a yellow and a deep colour, the hardest the picker gives.
        for (const char *colour : {"#e39bf3", "#ffeb3b", "#1a237e"})
            for (const bool dark : {false, true})
                QTest::addRow("1280x800 %s %s", dark ? "dark" : "light", colour)
                    << QSize(1280, 800) << dark << QString::fromLatin1(colour);
    }

    // The page's state object, to put the page where the survey needs it.
    QObject *pageState(const char *name) const
    {
        // Null when the current page has no such object, which callers must check.
        return currentPage()->findChild<QObject *>(QLatin1String(name));
    }

    // The states of a page that only a click shows: a current card or game
    // (its pane's header), an open drop-down (its selected row), the end of
    // the settings (« Zone de danger »).
    void surveyPageStates(const QString &route, QStringList *offences)
    {
        if (route == Route::cards || route == Route::editor) {
            QObject *state = pageState(route == Route::cards ? "cardGeneratorState" : "editorState");
            QVERIFY(state);
            // Row 0 exists because seedEvening() put cards and games into the boxes.
            QMetaObject::invokeMethod(state, "selectRow", Q_ARG(int, 0));
            QQuickTest::qWaitForPolish(m_window);
            surveyTexts(m_window, navigator(), route + QStringLiteral(" (current item)"), offences);
        }
        if (route == Route::editor) {
            auto *box = currentPage()->findChild<QQuickItem *>(QStringLiteral("typeBox"));
            QVERIFY(box);
            QObject *popup = box->property("popup").value<QObject *>();
            QVERIFY(popup);
            QMetaObject::invokeMethod(popup, "open");
            QTRY_VERIFY(popup->property("opened").toBool());
            QQuickTest::qWaitForPolish(m_window);
            // The open list is not part of the navigator's item tree, so it is surveyed from its
            // own popup item, the parent of its content.
            const auto *content = popup->property("contentItem").value<QQuickItem *>();
            QVERIFY(content && content->parentItem());
            surveyTexts(m_window, content->parentItem(), route + QStringLiteral(" typeBox list"), offences);
            QMetaObject::invokeMethod(popup, "close");
            QTRY_VERIFY(!popup->property("visible").toBool());
        }
        if (route == Route::settings) {
            for (QQuickItem *flick : currentPage()->findChildren<QQuickItem *>()) {
                if (!flick->inherits("QQuickFlickable") || !flick->isVisible())
                    continue;
                // The furthest scroll position: 2000 px of content in a view of 700 px ends at
                // 1300. Zero or less means that everything already fits and there is nothing to
                // scroll to.
                const double end = flick->property("contentHeight").toDouble() - flick->height();
                if (end <= 0)
                    continue;
                flick->setProperty("contentY", end);
                QQuickTest::qWaitForPolish(m_window);
                surveyTexts(m_window, navigator(), route + QStringLiteral(" (scrolled to the end)"), offences);
                // Scrolled back to the top so that the next view, and whatever is surveyed later,
                // starts from the usual position.
                flick->setProperty("contentY", 0);
            }
        }
    }

    void survey()
    {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        QFETCH(QString, themeColour);
        LotoAppState &root = test::testApp().routes();
        // Goes back to the dashboard, even if an earlier row failed halfway and left a page open.
        while (root.pop()) {
        }
        ThemeManager &theme = test::testApp().theme();
        if (themeColour.isEmpty()) {
            theme.reset();
        } else {
            const MaterialSwatch swatch = createMaterialColor(QColor(themeColour));
            theme.setThemes(ThemeManager::themeFromSwatch(swatch, false), ThemeManager::themeFromSwatch(swatch, true));
        }
        // The mode is set explicitly after the themes in each row, so that it does not depend on
        // what the row before left behind.
        dark ? theme.setDarkMode() : theme.setLightMode();
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        QTest::qWait(2 * 200 + 50); // the theme's colours fade in

        QStringList offences;
        QTRY_VERIFY(!navigator()->property("busy").toBool());
        // The window's own dialogs are surveyed here, once, from the dashboard; the other pages
        // pass false so that they are not reported again for each route.
        surveyPage(QStringLiteral("/"), true, &offences);
        for (const QString &route : LotoAppState::routes()) {
            if (route == Route::home)
                continue;
            QVERIFY(root.push(route));
            // A page in transition is still moving or fading, and both would falsify the positions
            // and contrasts.
            QTRY_VERIFY(!navigator()->property("busy").toBool() && test::settled(currentPage()));
            // Pages that load their lists show them once ready.
            QTRY_VERIFY(!currentPage()->property("ready").isValid() || currentPage()->property("ready").toBool());
            surveyPage(route, false, &offences);
            surveyPageStates(route, &offences);
            // Comes last on the draw page, because the numbers it draws change the page's state.
            if (route == Route::draw)
                surveyPublicScreen(route, size, &offences);
            QVERIFY(closeAllPopups());
            root.pop();
            QTRY_VERIFY(!navigator()->property("busy").toBool());
        }
        const QString variant = QStringLiteral("%1x%2 %3 %4").arg(size.width()).arg(size.height())
                                    .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"), themeColour);
        // The tab in each offence becomes a dash for reading: the first section says where and
        // what, the rest gives the measurements.
        QStringList lines;
        for (const QString &offence : std::as_const(offences))
            lines.append(offence.section(QLatin1Char('\t'), 0, 0) + QStringLiteral(" — ")
                         + offence.section(QLatin1Char('\t'), 1));
        if (!lines.isEmpty())
            std::printf("%s: %d offence(s)\n%s\n", qPrintable(variant), int(lines.size()),
                        qPrintable(lines.join(QLatin1Char('\n'))));
        // The full list has been printed above, so the failure message carries only the count and
        // the variant.
        QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("%1 offence(s) in %2, listed above").arg(lines.size()).arg(variant)));
        // A row with no offence still fails if the window logged a message, such as a QML warning.
        QVERIFY2(m_loaded.messages().isEmpty(), qPrintable(m_loaded.messageText()));
    }
};

// The generated main() isolates the environment before it creates the application, so the seeded
// boxes never land in the real user folders.
FEROVINE_TEST_GUI_MAIN(TestViewSurvey)
#include "tst_viewsurvey.moc"
