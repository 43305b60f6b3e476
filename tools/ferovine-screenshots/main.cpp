// Saves a PNG of every page and dialog of the application, for people to look
// at. Run by scripts/screenshots on a throw-away home folder under Xvfb:
//
//   FEROVINE_SCREENSHOT_DIR=<folder> ferovine-screenshots [--size 1920x1080] [--mode light|dark]
//                                                         [--colour #E39BF3]
#include "demodata.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "evening/evening.h"
#include "shell/documentsdir.h"
#include "store/boxstore.h"
#include "ui/app/errordialogs.h"
#include "ui/app/lotoapp.h"
#include "net/localnetwork.h"
#include "ui/app/lotoappstate.h"
#include "ui/components/lazydialogs.h"
#include "ui/app/materialcolor.h"
#include "ui/app/qmlsetup.h"
#include "ui/app/thememanager.h"
#include "ui/draw/phonesharestate.h"

#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QProcess>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(FerovinePlugin)

using namespace ferovine;

namespace {

// The page state of the shown page, found by its class: the driver acts on
// pages through their QML interface only (invokables and properties).
// A page left earlier may not be deleted yet: the state of a page that is
// shown wins over one of a hidden page.
QObject *pageState(QObject *root, const char *className)
{
    QObject *found = nullptr;
    for (QObject *child : root->findChildren<QObject *>()) {
        if (qstrcmp(child->metaObject()->className(), className) != 0)
            continue;
        QObject *up = child->parent();
        while (up && !qobject_cast<QQuickItem *>(up))
            up = up->parent();
        if (auto *item = qobject_cast<QQuickItem *>(up); item && item->isVisible())
            return child;
        if (!found)
            found = child;
    }
    return found;
}

// An object of the page on top of the navigator, by its name: a page popped
// earlier may live on for a while with objects of the same name.
QObject *currentPageObject(QQuickWindow *window, const QString &name)
{
    auto *navigator = window->findChild<QQuickItem *>(QStringLiteral("navigator"));
    auto *page = navigator ? navigator->property("currentItem").value<QQuickItem *>() : nullptr;
    return page ? (page->objectName() == name ? page : page->findChild<QObject *>(name)) : nullptr;
}

void call(QObject *object, const char *method)
{
    QMetaObject::invokeMethod(object, method);
}

void call(QObject *object, const char *method, int value)
{
    QMetaObject::invokeMethod(object, method, Q_ARG(int, value));
}

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->isVisible() && item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Pretends to open files: no viewer starts under Xvfb.
class FileOpener : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl &) {}
};

// Waits for the dashboard's report to be written.
class ReportWaiter : public QObject {
    Q_OBJECT
public:
    QString pdf;
    bool written = false;
    bool done = false;
    QEventLoop loop;
public slots:
    void finished(bool ok, const QString &path)
    {
        written = ok;
        done = true;
        pdf = path;
        loop.quit();
    }
};

// Page `page` of `pdf` as a PNG picture `png` at 110 dpi (poppler's pdftoppm).
bool renderPdfPage(const QString &pdf, int page, const QString &png)
{
    QString prefix = png;
    prefix.chop(4); // ".png": pdftoppm adds it
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-f"),
                                          QString::number(page), QStringLiteral("-l"), QString::number(page),
                                          QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class Shooter {
public:
    Shooter(QQuickWindow *window, QString dir, QString suffix)
        : m_window(window), m_dir(std::move(dir)), m_suffix(std::move(suffix))
    {
    }

    // The application's window, or another one of its windows.
    void shoot(const QString &name, QQuickWindow *window = nullptr)
    {
        settle(700);
        const QString path = QDir(m_dir).filePath(name + m_suffix + QStringLiteral(".png"));
        if (!(window ? window : m_window)->grabWindow().save(path))
            m_failures.append(path);
        else
            std::printf("%s\n", qPrintable(path));
    }

    QObject *find(const QString &objectName) const
    {
        QObject *found = m_window->findChild<QObject *>(objectName);
        if (!found) { // a dialog made only when first opened: made now
            makeLazyDialogs(m_window);
            found = m_window->findChild<QObject *>(objectName);
        }
        if (!found)
            std::fprintf(stderr, "No object named %s\n", qPrintable(objectName));
        return found;
    }

    // Opens a popup of the dashboard, shoots it and closes it.
    void shootPopup(const QString &objectName, const QString &name)
    {
        QObject *popup = find(objectName);
        if (!popup)
            return;
        QMetaObject::invokeMethod(popup, "open");
        shoot(name);
        QMetaObject::invokeMethod(popup, "close");
        settle(300);
    }

    // Sets the text of a shown field found by its name (cells are delegates,
    // found by walking the items rather than the objects).
    void fill(const QString &objectName, const QString &text)
    {
        if (QQuickItem *field = findItem(m_window->contentItem(), objectName))
            field->setProperty("text", text);
        else
            std::fprintf(stderr, "No field named %s\n", qPrintable(objectName));
    }

    const QStringList &failures() const { return m_failures; }

private:
    QQuickWindow *m_window;
    QString m_dir;
    QString m_suffix;
    QStringList m_failures;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Ferovine"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ferovine"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("size"), QStringLiteral("Window size."), QStringLiteral("WxH"),
                      QStringLiteral("1920x1080")});
    parser.addOption({QStringLiteral("mode"), QStringLiteral("light or dark."),
                      QStringLiteral("mode"), QStringLiteral("light")});
    parser.addOption({QStringLiteral("colour"), QStringLiteral("Theme colour (#RRGGBB) instead of the default."),
                      QStringLiteral("colour")});
    parser.addOption({QStringLiteral("root"), QStringLiteral("Root QML file instead of Main.qml."),
                      QStringLiteral("url")});
    parser.process(app);

    const QString outDir = qEnvironmentVariable("FEROVINE_SCREENSHOT_DIR");
    if (outDir.isEmpty()) {
        std::fprintf(stderr, "Set FEROVINE_SCREENSHOT_DIR to the folder of the pictures.\n");
        return 2;
    }
    QDir().mkpath(outDir);
    const QStringList size = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    const bool dark = parser.value(QStringLiteral("mode")) == QStringLiteral("dark");
    const QColor themeColour(parser.value(QStringLiteral("colour")));
    if (parser.isSet(QStringLiteral("colour")) && !themeColour.isValid()) {
        std::fprintf(stderr, "Unreadable colour %s\n", qPrintable(parser.value(QStringLiteral("colour"))));
        return 2;
    }
    if (width < 640 || height < 480) {
        std::fprintf(stderr, "Unreadable size %s\n", qPrintable(parser.value(QStringLiteral("size"))));
        return 2;
    }

    // What the start-up sequence does for the application, then an evening of demo data.
    Evening evening(documentsDirectory(), Evening::defaultPreferencesFile());
    BoxStore &store = evening.store();
    QString why;
    if (!fillDemoEvening(store, &why)) {
        std::fprintf(stderr, "Refusing to add demo data: %s\n", qPrintable(why));
        return 2;
    }
    ErrorDialogs errors(nullptr);
    LotoApp lotoApp(evening, errors);
    if (themeColour.isValid()) {
        // As the settings page applies a colour picked (stored below, once
        // the first start has written its defaults).
        const MaterialSwatch swatch = createMaterialColor(themeColour);
        lotoApp.theme().setThemes(ThemeManager::themeFromSwatch(swatch, false),
                                  ThemeManager::themeFromSwatch(swatch, true));
    }
    if (dark)
        lotoApp.theme().setDarkMode();

    QQmlApplicationEngine engine;
    lotoApp.prepare(engine);
    int warnings = 0;
    QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError> &list) {
        for (const QQmlError &e : list)
            std::fprintf(stderr, "QML: %s\n", qPrintable(e.toString()));
        warnings += int(list.size());
    });
    engine.load(parser.isSet(QStringLiteral("root")) ? QUrl(parser.value(QStringLiteral("root")))
                                                     : mainQmlUrl());
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    window->setGeometry(0, 0, width, height);
    window->show();
    settle(1200);
    // The association of the demo evening, with its logo (drawn here), as the
    // settings page stores them; set once the first start has set its defaults.
    const QString logo = writeDemoLogo(evening.logos().folder());
    evening.settings().setCompanyName(QStringLiteral("Comité des fêtes de Vernoux"));
    evening.settings().setPicturePath(logo);
    if (themeColour.isValid())
        evening.settings().setThemeColor(themeColour);
    FileOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");

    QString suffix = QStringLiteral("-%1x%2-%3")
                         .arg(width)
                         .arg(height)
                         .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    if (themeColour.isValid())
        suffix += QLatin1Char('-') + themeColour.name().mid(1);
    Shooter shooter(window, outDir, suffix);

    // First start: the welcome dialog is over the dashboard.
    shooter.shoot(QStringLiteral("01-welcome"));
    if (QObject *welcome = shooter.find(QStringLiteral("welcomeDialog")))
        QMetaObject::invokeMethod(welcome, "close");
    shooter.shoot(QStringLiteral("02-dashboard"));

    if (QObject *page = shooter.find(QStringLiteral("homePage"))) {
        QObject *state = page->property("state").value<QObject *>();
        if (state) {
            state->setProperty("moneyHovered", true);
            shooter.shoot(QStringLiteral("03-dashboard-figures"));
            state->setProperty("moneyHovered", false);
        }
    }
    // « Bilan de la soirée »: its notice on the dashboard, then its first page
    // as printed, and two printed cards with the association's logo.
    if (QObject *page = shooter.find(QStringLiteral("homePage")); page && page->property("state").value<QObject *>()) {
        QObject *state = page->property("state").value<QObject *>();
        ReportWaiter waiter;
        QObject::connect(state, SIGNAL(reportFinished(bool,QString)), &waiter, SLOT(finished(bool,QString)));
        QTimer::singleShot(60000, &waiter.loop, &QEventLoop::quit);
        call(state, "writeReport");
        if (!waiter.done)
            waiter.loop.exec();
        if (waiter.written) {
            shooter.shoot(QStringLiteral("03-dashboard-report-notice"));
            const QString &pdf = waiter.pdf;
            const QString png = QDir(outDir).filePath(QStringLiteral("03-report-page1") + suffix + QStringLiteral(".png"));
            if (renderPdfPage(pdf, 1, png))
                std::printf("%s\n", qPrintable(png));
            else
                std::fprintf(stderr, "Could not render %s\n", qPrintable(pdf));
        } else {
            std::fprintf(stderr, "The report was not written\n");
        }
    }
    {
        const QString pdf = QDir(documentsDirectory()).filePath(QStringLiteral("cartons_logo.pdf"));
        const QString failure = writeDemoCardsPdf(store, 2, logo, pdf);
        const QString png = QDir(outDir).filePath(QStringLiteral("03-cards-pdf-logo") + suffix + QStringLiteral(".png"));
        if (!failure.isEmpty())
            std::fprintf(stderr, "Cards PDF: %s\n", qPrintable(failure));
        else if (renderPdfPage(pdf, 1, png))
            std::printf("%s\n", qPrintable(png));
    }
    {
        const QString pdf = QDir(documentsDirectory()).filePath(QStringLiteral("planche.pdf"));
        const QString failure = writeDemoPlanchePdf(store, logo, pdf);
        const QString png = QDir(outDir).filePath(QStringLiteral("03-cards-pdf-planche") + suffix + QStringLiteral(".png"));
        if (!failure.isEmpty())
            std::fprintf(stderr, "Planche PDF: %s\n", qPrintable(failure));
        else if (renderPdfPage(pdf, 1, png))
            std::printf("%s\n", qPrintable(png));
    }
    shooter.shootPopup(QStringLiteral("tutorialsDialog"), QStringLiteral("04-tutorials"));
    shooter.shootPopup(QStringLiteral("donationDialog"), QStringLiteral("05-donation"));
    shooter.shootPopup(QStringLiteral("aboutDialog"), QStringLiteral("06-about"));

    // Every other page, opened from the dashboard and closed again.
    LotoAppState &root = lotoApp.routes();
    int index = 7;
    for (const QString &route : LotoAppState::routes()) {
        if (route == Route::home)
            continue;
        root.push(route);
        QString name = route.mid(1);
        shooter.shoot(QStringLiteral("%1-page-%2").arg(index++, 2, 10, QLatin1Char('0')).arg(name));
        if (route == Route::settings) {
            // Further down: the draw options with the voice switch.
            auto *scroll = qobject_cast<QQuickItem *>(shooter.find(QStringLiteral("settingsScroll")));
            auto *voice = qobject_cast<QQuickItem *>(shooter.find(QStringLiteral("voiceAnnouncementsSwitch")));
            auto *flick = scroll ? scroll->property("contentItem").value<QQuickItem *>() : nullptr;
            auto *content = flick ? flick->property("contentItem").value<QQuickItem *>() : nullptr;
            if (voice && content) {
                const qreal y = voice->mapToItem(content, QPointF(0, 0)).y();
                flick->setProperty("contentY", std::max<qreal>(0, y - flick->height() / 2));
                shooter.shoot(QStringLiteral("%1-page-settings-draws").arg(index - 1, 2, 10, QLatin1Char('0')));
            }
        }
        root.pop();
        settle(400);
    }

    // The cards page: a sold card open in its pane, then the batch and the
    // manual entry dialogs.
    root.push(Route::cards);
    settle(1500);
    if (QObject *cards = pageState(window, "ferovine::CardGeneratorPageState")) {
        // The demo evening sells its first cards: the first row is a sold card.
        call(cards, "selectRow", 0);
        settle(500);
        shooter.shoot(QStringLiteral("%1-cards-current").arg(index++, 2, 10, QLatin1Char('0')));
        shooter.shootPopup(QStringLiteral("batchDialog"),
                           QStringLiteral("%1-cards-batch").arg(index++, 2, 10, QLatin1Char('0')));
        shooter.shootPopup(QStringLiteral("manualDialog"),
                           QStringLiteral("%1-cards-manual").arg(index++, 2, 10, QLatin1Char('0')));
        // The manual dialog half filled: valid numbers in green, one out of its column in red.
        if (QObject *manual = shooter.find(QStringLiteral("manualDialog"))) {
            QMetaObject::invokeMethod(manual, "openManual");
            const QList<std::pair<int, const char *>> cells{
                {0, "4"}, {2, "27"}, {4, "45"}, {6, "63"}, {8, "88"}, {10, "12"}, {12, "38"}, {14, "95"}};
            for (const auto &[cell, text] : cells)
                shooter.fill(QStringLiteral("cell_%1").arg(cell), QString::fromLatin1(text));
            shooter.shoot(QStringLiteral("%1-cards-manual-filled").arg(index++, 2, 10, QLatin1Char('0')));
            QMetaObject::invokeMethod(manual, "close");
            settle(300);
        }
        // The buyer of the sold card in the pane, open for editing.
        if (QObject *buyer = shooter.find(QStringLiteral("buyerDialog"))) {
            QMetaObject::invokeMethod(buyer, "openEdit");
            shooter.shoot(QStringLiteral("%1-cards-buyer-edit").arg(index++, 2, 10, QLatin1Char('0')));
            QMetaObject::invokeMethod(buyer, "close");
            settle(300);
        }
        // The sale of the last two cards, left unconfirmed.
        const int last = cards->property("cardCount").toInt() - 1;
        call(cards, "toggleMark", last);
        call(cards, "toggleMark", last - 1);
        call(cards, "startSale");
        settle(500);
        shooter.shoot(QStringLiteral("%1-cards-sale").arg(index++, 2, 10, QLatin1Char('0')));
        shooter.fill(QStringLiteral("buyerName"), QStringLiteral("Jean Dupont"));
        shooter.fill(QStringLiteral("buyerPhone"), QStringLiteral("0612345678"));
        shooter.fill(QStringLiteral("buyerEmail"), QStringLiteral("jean.dupont@exemple.fr"));
        shooter.fill(QStringLiteral("buyerNotes"), QStringLiteral("Table 4, près de la scène"));
        shooter.shoot(QStringLiteral("%1-cards-sale-filled").arg(index++, 2, 10, QLatin1Char('0')));
        if (QObject *sale = shooter.find(QStringLiteral("saleDialog")))
            QMetaObject::invokeMethod(sale, "close");
        settle(400);
        // The quick sale at the door: the tariffs, the next cards proposed
        // with the price spread to the cent, the payment and the buyer.
        evening.settings().setTariffs({{QStringLiteral("1 carton"), 1, 0, 300},
                                       {QStringLiteral("3 cartons"), 3, 0, 800},
                                       {QStringLiteral("Planche de 6"), 6, 6, 1500}});
        if (QObject *quick = shooter.find(QStringLiteral("quickSaleDialog"))) {
            QMetaObject::invokeMethod(quick, "openQuick");
            if (QObject *tariff = shooter.find(QStringLiteral("quickSaleTariff")))
                tariff->setProperty("currentIndex", 1);
            QMetaObject::invokeMethod(quick, "refresh");
            quick->setProperty("payment", QStringLiteral("Chèque"));
            shooter.fill(QStringLiteral("quickSaleBuyer"), QStringLiteral("Marie Martin"));
            settle(300);
            shooter.shoot(QStringLiteral("%1-cards-quick-sale").arg(index++, 2, 10, QLatin1Char('0')));
            QMetaObject::invokeMethod(quick, "close");
            settle(300);
        }
    }
    root.pop();
    settle(400);

    // The draw page: the game presented, a few draws, then a winner (the
    // first row of a sold card) announced in its dialog. The association's
    // name shows in the hall's screen header.
    evening.settings().setCompanyName(QStringLiteral("Comité des fêtes de Saint-Étienne-du-Bois"));
    root.push(Route::draw);
    settle(800);
    settle(800);
    if (QObject *draw = currentPageObject(window, QStringLiteral("lotoPageState"))) {
        shooter.shoot(QStringLiteral("%1-loto-game-dialog").arg(index++, 2, 10, QLatin1Char('0')));
        if (QObject *dialog = shooter.find(QStringLiteral("progressDialog"))) {
            QMetaObject::invokeMethod(dialog, "close");
            settle(300);
            // The same dialog as the summary of the evening.
            dialog->setProperty("summary", true);
            QMetaObject::invokeMethod(dialog, "open");
            shooter.shoot(QStringLiteral("%1-loto-summary").arg(index++, 2, 10, QLatin1Char('0')));
            QMetaObject::invokeMethod(dialog, "close");
            settle(300);
            dialog->setProperty("summary", false);
        }
        settle(300);
        shooter.shoot(QStringLiteral("%1-loto-before-draws").arg(index++, 2, 10, QLatin1Char('0')));
        // Card n°1 of the demo evening is sold: its first row makes a Quine.
        const qint64 winningCard = 1;
        QObject *checkerState = draw->property("checker").value<QObject *>();
        QObject *options = draw->property("options").value<QObject *>();
        QObject *gameEdit = draw->property("gameEdit").value<QObject *>();
        // The numbers of a card's first row, as the checker describes the card.
        const auto firstRow = [checkerState](qint64 card) {
            QVariantMap described;
            QMetaObject::invokeMethod(checkerState, "describeCard", Q_RETURN_ARG(QVariantMap, described),
                                      Q_ARG(QString, QString::number(card)));
            QList<int> row;
            const QVariantList rows = described.value(QStringLiteral("rows")).toList();
            if (!rows.isEmpty())
                for (const QVariant &cell : rows.constFirst().toList())
                    if (const int n = cell.toMap().value(QStringLiteral("value")).toInt(); n > 0)
                        row.append(n);
            return row;
        };
        const QList<int> winningRow = firstRow(winningCard);
        for (int n : {7, 33, 61})
            if (!winningRow.contains(n))
                call(draw, "addNumber", n);
        shooter.shoot(QStringLiteral("%1-loto-after-draws").arg(index++, 2, 10, QLatin1Char('0')));
        options->setProperty("notifyWinners", true);
        gameEdit->setProperty("currentType", GameType::Quine);
        for (int n : winningRow)
            call(draw, "addNumber", n);
        shooter.shoot(QStringLiteral("%1-loto-winner").arg(index++, 2, 10, QLatin1Char('0')));
        if (QObject *dialog = shooter.find(QStringLiteral("winnerDialog")))
            QMetaObject::invokeMethod(dialog, "close");
        settle(300);
        // Two more winners (cards 2 and 3 of the demo evening are sold too),
        // then the phones' sharing on: the winners beside the last numbers,
        // the address, and on short windows the QR code in its dialog.
        options->setProperty("notifyWinners", false);
        for (qint64 card : {2, 3})
            for (int n : firstRow(card))
                call(draw, "addNumber", n);
        if (auto *phones = qobject_cast<PhoneShareState *>(currentPageObject(window, QStringLiteral("phoneShareState")))) {
            phones->setAddressSource([] {
                return QList<LocalAddress>{{QHostAddress(QHostAddress::LocalHost), QStringLiteral("wlp2s0"),
                                            LinkKind::Wireless}};
            });
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            const int port = probe.serverPort();
            probe.close();
            phones->setPort(port);
            phones->setActive(true);
        }
        shooter.shoot(QStringLiteral("%1-loto-winners-column").arg(index++, 2, 10, QLatin1Char('0')));
        if (QQuickItem *qrButton = findItem(window->contentItem(), QStringLiteral("phoneShareQrButton"))) {
            QMetaObject::invokeMethod(qrButton, "clicked");
            shooter.shoot(QStringLiteral("%1-loto-phones-qr").arg(index++, 2, 10, QLatin1Char('0')));
            if (QObject *dialog = shooter.find(QStringLiteral("phoneShareQrDialog")))
                QMetaObject::invokeMethod(dialog, "close");
            settle(300);
        }

        // The checker with the winning card shown, a few more numbers drawn.
        for (int n : {2, 48, 75})
            call(draw, "addNumber", n);
        gameEdit->setProperty("currentType", GameType::DoubleQuine);
        call(checkerState, "open");
        int entry = 0;
        if (const auto *entries = qobject_cast<const QAbstractItemModel *>(
                checkerState->property("cards").value<QObject *>())) {
            const int valueRole = entries->roleNames().key("value");
            while (entry < entries->rowCount()
                   && entries->index(entry, 0).data(valueRole).toString() != QString::number(winningCard))
                ++entry;
        }
        if (QObject *checker = shooter.find(QStringLiteral("checkerDialog"))) {
            QMetaObject::invokeMethod(checker, "open");
            if (QObject *picker = shooter.find(QStringLiteral("checkerPicker")))
                picker->setProperty("currentIndex", entry);
            checker->setProperty("chosen", true);
            QMetaObject::invokeMethod(checker, "refresh");
            shooter.shoot(QStringLiteral("%1-loto-checker-card").arg(index++, 2, 10, QLatin1Char('0')));
            QMetaObject::invokeMethod(checker, "close");
            settle(300);
            // The card found by its number typed in the search field.
            call(checkerState, "open");
            QMetaObject::invokeMethod(checker, "showCard", Q_ARG(QVariant, QString::number(winningCard)));
            shooter.shoot(QStringLiteral("%1-loto-checker-by-number").arg(index++, 2, 10, QLatin1Char('0')));
            // « Scanner » without a camera.
            if (QObject *scanner = shooter.find(QStringLiteral("scannerDialog"))) {
                QMetaObject::invokeMethod(scanner, "open");
                shooter.shoot(QStringLiteral("%1-loto-scanner").arg(index++, 2, 10, QLatin1Char('0')));
                QMetaObject::invokeMethod(scanner, "close");
                settle(300);
            }
            QMetaObject::invokeMethod(checker, "close");
            settle(300);
        }

        // The hall's screen, opened as the organiser's button does.
        if (QObject *page = currentPageObject(window, QStringLiteral("lotoPage"))) {
            QMetaObject::invokeMethod(page, "togglePublicScreen");
            auto *hall = qobject_cast<QQuickWindow *>(page->findChild<QObject *>(QStringLiteral("publicScreen")));
            if (hall) {
                hall->resize(width, height);
                shooter.shoot(QStringLiteral("%1-loto-public-screen").arg(index++, 2, 10, QLatin1Char('0')), hall);
                // A winner's banner, as a new winner shows it.
                QMetaObject::invokeMethod(hall, "showBanners",
                                          Q_ARG(QVariant, QVariant(QStringList{
                                              QStringLiteral("Carton n° %1 gagnant !").arg(winningCard)})));
                shooter.shoot(QStringLiteral("%1-loto-public-screen-winner").arg(index++, 2, 10, QLatin1Char('0')), hall);
                QMetaObject::invokeMethod(hall, "clearBanners");
                // The last number undone: its cell looks like a never-drawn one.
                call(draw, "undoLastNumber");
                shooter.shoot(QStringLiteral("%1-loto-public-screen-undo").arg(index++, 2, 10, QLatin1Char('0')), hall);
            }
            QMetaObject::invokeMethod(page, "togglePublicScreen");
        }
        shooter.shootPopup(QStringLiteral("drawOptionsDialog"),
                           QStringLiteral("%1-loto-options").arg(index++, 2, 10, QLatin1Char('0')));
        call(draw, "closeBoxes");
    }
    root.pop();
    settle(400);
    evening.settings().setCompanyName(QString());
    // The two editors: a form open, then the empty page (every record of
    // this throw-away home deleted).
    root.push(Route::editor);
    settle(800);
    if (QObject *editor = pageState(window, "ferovine::EditorPageState")) {
        call(editor, "selectRow", 1);
        shooter.shoot(QStringLiteral("%1-editor-form").arg(index++, 2, 10, QLatin1Char('0')));
        call(editor, "tapSelectAll");
        call(editor, "requestDelete");
        if (QObject *warning = shooter.find(QStringLiteral("listWarning")))
            QMetaObject::invokeMethod(warning, "close");
        call(editor, "confirmDelete");
        settle(5600);
        shooter.shoot(QStringLiteral("%1-editor-empty").arg(index++, 2, 10, QLatin1Char('0')));
    }
    root.pop();
    settle(400);
    root.push(Route::prizes);
    settle(800);
    if (QObject *prizes = pageState(window, "ferovine::PrizeEditorPageState")) {
        call(prizes, "selectRow", 0);
        shooter.shoot(QStringLiteral("%1-prizes-form").arg(index++, 2, 10, QLatin1Char('0')));
        call(prizes, "requestDeleteAll");
        if (QObject *warning = shooter.find(QStringLiteral("listWarning")))
            QMetaObject::invokeMethod(warning, "close");
        call(prizes, "confirmDelete");
        settle(2600);
        shooter.shoot(QStringLiteral("%1-prizes-empty").arg(index++, 2, 10, QLatin1Char('0')));
    }
    root.pop();
    settle(400);

    // The cards page once every card is deleted: its empty view.
    root.push(Route::cards);
    settle(1500);
    if (QObject *cards = pageState(window, "ferovine::CardGeneratorPageState")) {
        call(cards, "requestDeleteAll");
        if (QObject *warning = shooter.find(QStringLiteral("cardsWarning")))
            QMetaObject::invokeMethod(warning, "close");
        call(cards, "confirmDelete");
        settle(5600);
        shooter.shoot(QStringLiteral("%1-cards-empty").arg(index++, 2, 10, QLatin1Char('0')));
    }
    root.pop();
    settle(400);

    // Both banners closed: the small donation button appears in the corner.
    if (QObject *close = shooter.find(QStringLiteral("closeUpdateBanner")))
        QMetaObject::invokeMethod(close, "clicked");
    if (QObject *close = shooter.find(QStringLiteral("closeDonationBanner")))
        QMetaObject::invokeMethod(close, "clicked");
    shooter.shoot(QStringLiteral("%1-dashboard-banners-closed").arg(index, 2, 10, QLatin1Char('0')));

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    for (const QString &failed : shooter.failures())
        std::fprintf(stderr, "Could not save %s\n", qPrintable(failed));
    if (warnings)
        std::fprintf(stderr, "%d QML warning(s)\n", warnings);
    return shooter.failures().isEmpty() ? 0 : 1;
}

#include "main.moc"
