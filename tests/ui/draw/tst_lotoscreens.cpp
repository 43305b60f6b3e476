// The scanner dialog, fed frames through its video sink as a camera would,
// and the winners on the hall's screen, driven through the draw page.
#include "models/game.h"
#include "models/lottocard.h"
#include "models/qrcode.h"
#include "scan/cardcode.h"
#include "shell/preferences.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "ui/app/lotoappstate.h"
#include "ui/draw/cardscanner.h"
#include "ui/draw/lotopagestate.h"
#include "testsupport/loadedwindow.h"
#include "testsupport/quickscene.h"
#include "testsupport/testenv.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(FerovinePlugin)

using namespace ferovine;

namespace {

const Grid Card39 = {{1, 12, 23, 34, 45, 0, 0, 0, 0},
                     {6, 17, 28, 0, 0, 59, 70, 0, 0},
                     {8, 19, 0, 0, 0, 0, 66, 77, 89}};

// A camera picture: the QR code of `payload`, 5 pixels a module, on a white 640 x 480 frame.
QImage codePicture(const QByteArray &payload)
{
    const QrSymbol symbol = encodeQrSymbol(payload);
    QImage image(640, 480, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const int scale = 5;
    const int left = (image.width() - symbol.width * scale) / 2;
    const int top = (image.height() - symbol.width * scale) / 2;
    for (int y = 0; y < symbol.width * scale; ++y)
        for (int x = 0; x < symbol.width * scale; ++x)
            if (symbol.isDark(x / scale, y / scale))
                image.setPixel(left + x, top + y, qRgb(0, 0, 0));
    return image;
}

// The picture as a camera hands it over: BGRA, or planar YUV 4:2:0 whose
// first plane is the grey picture.
QVideoFrame cameraFrame(const QImage &picture, QVideoFrameFormat::PixelFormat format)
{
    QVideoFrame frame(QVideoFrameFormat(picture.size(), format));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    if (format == QVideoFrameFormat::Format_BGRA8888) {
        const QImage bgra = picture.convertToFormat(QImage::Format_ARGB32); // B, G, R, A in memory
        for (int y = 0; y < bgra.height(); ++y)
            memcpy(frame.bits(0) + y * frame.bytesPerLine(0), bgra.constScanLine(y), size_t(bgra.width()) * 4);
    } else {
        const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < grey.height(); ++y)
            memcpy(frame.bits(0) + y * frame.bytesPerLine(0), grey.constScanLine(y), size_t(grey.width()));
        for (int plane = 1; plane < frame.planeCount(); ++plane)
            memset(frame.bits(plane), 128, size_t(frame.mappedBytes(plane)));
    }
    frame.unmap();
    return frame;
}

} // namespace

class TestLotoScreens : public QObject {
    Q_OBJECT

    ferovine::test::LoadedWindow m_loaded;
    QQuickWindow *m_window = nullptr;

    QQuickItem *find(const QString &name) const { return test::findVisible(m_window, name); }
    bool popupShown(const char *name) const { return test::popupShown(m_window, QLatin1String(name)); }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(ferovine::test::clickItem(m_window, item));
    }
    LotoPageState *state() const { return m_window->findChild<LotoPageState *>("lotoPageState"); }
    CardScanner *scanner() const
    {
        QObject *dialog = m_window->findChild<QObject *>("scannerDialog");
        return dialog ? qobject_cast<CardScanner *>(dialog->property("scanner").value<QObject *>()) : nullptr;
    }
    static QQuickWindow *publicScreen()
    {
        for (QWindow *window : QGuiApplication::allWindows())
            if (window->objectName() == QLatin1String("publicScreen"))
                return qobject_cast<QQuickWindow *>(window);
        return nullptr;
    }
    // What the camera would show, through the sink the video output uses.
    void show(const QImage &picture, QVideoFrameFormat::PixelFormat format = QVideoFrameFormat::Format_BGRA8888)
    {
        QVideoSink *sink = scanner()->videoSink();
        QVERIFY(sink);
        QTRY_VERIFY(!scanner()->busy());
        const QVideoFrame frame = cameraFrame(picture, format);
        QVERIFY(frame.isValid());
        sink->setVideoFrame(frame);
    }
    QString scannerMessage() const
    {
        QQuickItem *label = find("scannerMessage");
        return label ? label->property("text").toString() : QString();
    }

private slots:
    void initTestCase()
    {
        BoxStore &store = test::documentsEvening().store();
        for (int number : {1, 2}) {
            auto game = std::make_shared<Game>(number, QStringLiteral("Partie %1").arg(number), GameType::Quine,
                                               QStringLiteral("Jambon"), false, false, GameState::Draft,
                                               QList<qint64>{}, QString());
            store.open(GamesBoxName)->put(game->id, Value(game));
        }
        auto card = std::make_shared<LottoCard>(39, "A", QString(), CardState::Sold, "Club",
                                                QStringLiteral("Marie"), false,
                                                QStringLiteral("marie@example.org"),
                                                QStringLiteral("06 12 34 56 78"));
        card->numbersList = Card39;
        store.open(CardsBoxName)->put(card->id, Value(card));
        store.closeAll();
        QVERIFY(m_loaded.load(test::LoadedWindow::Welcome::Close, QSize(1280, 800)));
        m_window = m_loaded.window();
        // Set once the first launch has written its defaults; the page reads them.
        Preferences &prefs = test::documentsEvening().preferences();
        prefs.setString(PrefKey::companyName, QStringLiteral("Comité des fêtes"));
        prefs.setString(PrefKey::picturePath, QStringLiteral(FEROVINE_ICON));
        prefs.setBool(PrefKey::notifyWinners, true);
        QVERIFY(test::testApp().routes().push(QStringLiteral("/loto")));
        QTRY_VERIFY(state() && state()->loaded());
        QTRY_VERIFY(find("progressStart"));
        click(find("progressStart"));
        QTRY_VERIFY(!popupShown("progressDialog"));
    }

    void cleanupTestCase()
    {
        QVERIFY2(m_loaded.messages().isEmpty(), qPrintable(m_loaded.messageText()));
    }

    // « Scanner » in the checker: without a camera it says so; a foreign code
    // and a card not in the box say so and the scan goes on; card 39's code
    // closes the scanner and shows card 39 in the checker.
    void scannerStates()
    {
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("this machine has a camera: the no-camera state cannot be shown");
        QTRY_VERIFY(!popupShown("lotoNotice"));
        click(find("checkerButton"));
        QTRY_VERIFY(popupShown("checkerDialog"));
        click(find("checkerScanButton"));
        QTRY_VERIFY(popupShown("scannerDialog"));
        QTRY_VERIFY(find("scannerCameraError"));
        QCOMPARE(find("scannerCameraError")->property("text").toString(), QStringLiteral("Aucune caméra détectée"));
        QVERIFY(!find("scannerCameraChoice")); // no choice for less than two cameras
        // Nothing to aim at without a camera: its absence is the only sentence.
        QVERIFY(!find("scannerMessage"));

        show(codePicture("https://example.org/ticket/39"), QVideoFrameFormat::Format_YUV420P);
        QTRY_COMPARE(scannerMessage(), ScanText::Foreign);
        show(codePicture(qrPayloadText(40, Card39)));
        QTRY_COMPARE(scannerMessage(), ScanText::NotInBox.arg(40));
        QVERIFY(popupShown("scannerDialog"));

        // A frame arriving while one is read is dropped, not queued.
        const int dropped = scanner()->framesDropped();
        QTRY_VERIFY(!scanner()->busy());
        QVERIFY(scanner()->offerImage(codePicture("noise")));
        QVERIFY(!scanner()->offerImage(codePicture("noise")));
        QCOMPARE(scanner()->framesDropped(), dropped + 1);

        show(codePicture(qrPayloadText(39, Card39)));
        QTRY_VERIFY(!popupShown("scannerDialog"));
        QVERIFY(!scanner()->active());
        QTRY_VERIFY(popupShown("checkerDialog"));
        QTRY_VERIFY(find("checkerGrid"));
        QCOMPARE(find("checkerCardTitle")->property("text").toString(), QStringLiteral("Carton n°39 - Marie"));
        QCOMPARE(find("checkerVerdictText")->property("text").toString(), QStringLiteral("Carton non gagnant"));
        QCOMPARE(find("checkerSearch")->property("text").toString(), QStringLiteral("39"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!popupShown("checkerDialog"));
    }

    // The hall's screen: the association in its header, a banner for the
    // winner then its number in a row; the buyer's name only with its
    // option; the next game empties the row.
    void publicScreenWinners()
    {
        QTRY_VERIFY(!popupShown("lotoNotice"));
        click(find("publicScreenButton"));
        QQuickWindow *screen = publicScreen();
        QTRY_VERIFY(screen && screen->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QTRY_VERIFY(test::findVisible(screen, QStringLiteral("publicAssociationName")));
        QCOMPARE(test::findVisible(screen, QStringLiteral("publicAssociationName"))->property("text").toString(),
                 QStringLiteral("Comité des fêtes"));
        QVERIFY(test::findVisible(screen, QStringLiteral("publicAssociationLogo")));
        QVERIFY(!test::findVisible(screen, QStringLiteral("associationLogo"))); // not twice
        QVERIFY(!test::findVisible(screen, QStringLiteral("publicWinners")));
        screen->setProperty("bannerTime", 1500);

        for (int n : {1, 12, 23, 34, 45})
            state()->addNumber(n);
        QTRY_VERIFY(test::findVisible(screen, QStringLiteral("publicWinnerBanner")));
        QCOMPARE(test::findVisible(screen, QStringLiteral("publicWinnerBannerText"))->property("text").toString(),
                 QStringLiteral("Carton n° 39 gagnant !"));
        const auto row = [screen] {
            QQuickItem *winners = test::findVisible(screen, QStringLiteral("publicWinners"));
            return winners ? winners->property("text").toString() : QString();
        };
        QCOMPARE(row(), QStringLiteral("Carton gagnant : n° 39"));
        // The banner goes; the row stays.
        QTRY_VERIFY_WITH_TIMEOUT(!test::findVisible(screen, QStringLiteral("publicWinnerBanner")), 4000);
        QCOMPARE(row(), QStringLiteral("Carton gagnant : n° 39"));

        state()->options()->setShowWinnerNames(true);
        QTRY_COMPARE(row(), QStringLiteral("Carton gagnant : n° 39 - Marie"));
        state()->options()->setShowWinnerNames(false);

        // The winner dialog of the organiser's screen, then the next game.
        QTRY_VERIFY(popupShown("winnerDialog"));
        click(find("winnerOk"));
        QTRY_VERIFY(!popupShown("winnerDialog"));
        state()->progress()->show(true);
        QTRY_VERIFY(find("progressStart"));
        click(find("progressStart"));
        QTRY_VERIFY(!popupShown("progressDialog"));
        QCOMPARE(state()->displayedGameNumber(), 2);
        QTRY_VERIFY(!test::findVisible(screen, QStringLiteral("publicWinners")));
    }
};

FEROVINE_TEST_GUI_MAIN(TestLotoScreens)
#include "tst_lotoscreens.moc"
