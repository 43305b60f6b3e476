/*
 * Checks how start-up messages are stamped, appended to the log file and, for a damaged box, also
 * passed to the error dialog. The log file and the dialog presenter are settings shared by the
 * whole process: a test sets them before the call it checks, and cleanup() resets them afterwards.
 * The formatting functions are tested on fixed times, whereas logToFile() stamps its own lines, so
 * its output is matched by pattern. When the log cannot be written, the message about it is read
 * from standard output.
 */
#include "models/lottocard.h"
#include "shell/boxcutnotice.h"
#include "shell/errordialog.h"
#include "shell/startuplog.h"
#include "testsupport/samplegrid.h"
#include "testsupport/tempstore.h"
#include "stdoutcapture.h"
#include "testsupport/testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ferovine;
using namespace std::chrono;

// Log line time stamps, appending to the log file, and failures that must
// never escape logToFile().
class TestStartupLog : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test, failed ones included. The presenter set in the box test refers to a
    // local list, so leaving it in place would let a later error write to a variable that no
    // longer exists.
    void cleanup()
    {
        setLogFile({});
        setErrorDialogPresenter({});
    }

    // A box cut back at a damaged frame at opening: one line in the log and
    // the same French text in the error dialog.
    void boxCutIsToldToTheUser()
    {
        test::TempStore temp;
        QList<std::shared_ptr<LottoCard>> cards;
        // Two cards are needed: the first record is damaged below, and the second is the intact
        // one that the message has to count.
        for (int n = 1; n <= 2; ++n) {
            cards.append(std::make_shared<LottoCard>(n, "A", "", CardState::New, "Club", std::nullopt, false));
            cards.last()->numbersList = test::sampleGrid();
        }
        temp.seed(CardsBoxName, cards);
        const QString boxPath = temp.store().boxFilePath(QString::fromLatin1(CardsBoxName));
        QFile box(boxPath);
        QVERIFY(box.open(QIODevice::ReadWrite));
        QByteArray bytes = box.readAll();
        // XOR with 1 flips the lowest bit, so the byte changes whatever its value was and the file
        // keeps its length.
        bytes[40] = char(bytes[40] ^ 0x01); // inside the first frame
        // readAll() left the position at the end; without the seek the changed bytes would be
        // appended after the good ones.
        QVERIFY(box.seek(0) && box.write(bytes) == bytes.size());
        // Closing writes out Qt's buffer, so the store finds the damaged bytes when it opens the
        // box.
        box.close();

        const QString log = QDir(temp.dir()).filePath(QStringLiteral("ferovine.log"));
        setLogFile(log);
        QStringList shown;
        setErrorDialogPresenter([&shown](const QString &message) { shown.append(message); });
        // Comes before open(), because the damage is found while the box is being opened.
        reportBoxCuts(temp.store());
        // The cut is at the first damaged frame and takes what follows with it, so the count is 0
        // although the second card was still intact.
        QCOMPARE(temp.store().open(QString::fromLatin1(CardsBoxName))->count(), 0);

        QCOMPARE(shown.size(), 1);
        // The changed byte is at offset 40, but the message gives the start of the frame that
        // holds it, which is 0.
        QVERIFY2(shown[0].startsWith(QStringLiteral("Le fichier ferovine_cards.box était endommagé à l'octet 0")),
                 qPrintable(shown[0]));
        QVERIFY2(shown[0].contains(QStringLiteral("(1 enregistrement intact)")), qPrintable(shown[0]));
        QVERIFY(shown[0].contains(QStringLiteral("ferovine-cli salvage")));
        QFile written(log);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(written.readAll()).contains(shown[0]));
    }

    void timestamp_data()
    {
        QTest::addColumn<QDateTime>("local");
        // QDateTime stops at milliseconds, so the microseconds come in a column of their own and
        // are added later.
        QTest::addColumn<int>("extraMicros");
        QTest::addColumn<QString>("expected");
        const QDateTime evening(QDate(2024, 3, 9), QTime(20, 15, 3, 507));
        QTest::newRow("whole millisecond") << evening << 0 << "2024-03-09 20:15:03.507";
        // A time with leftover microseconds gets six decimals: 507 ms and 214 µs give .507214. On
        // a whole millisecond just three are printed.
        QTest::newRow("microseconds") << evening << 214 << "2024-03-09 20:15:03.507214";
        QTest::newRow("one microsecond") << evening << 1 << "2024-03-09 20:15:03.507001";
        QTest::newRow("midnight, zero millis")
            << QDateTime(QDate(2025, 1, 2), QTime(0, 0, 0, 0)) << 0 << "2025-01-02 00:00:00.000";
        // The milliseconds are zero but the microseconds are not, so the long form applies and the
        // zeros must be kept: .000999.
        QTest::newRow("zero millis, some micros")
            << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 0)) << 999
            << "2025-12-31 23:59:59.000999";
    }

    void timestamp()
    {
        QFETCH(QDateTime, local);
        QFETCH(int, extraMicros);
        QFETCH(QString, expected);
        // Milliseconds since the epoch times 1000, plus the extra microseconds. The QDateTime is
        // in local time, so the expected text holds in whatever time zone the test runs.
        const system_clock::time_point time{microseconds(local.toMSecsSinceEpoch() * 1000 + extraMicros)};
        QCOMPARE(formatLogTimestamp(time), expected);
        QCOMPARE(formatLogLine(time, QStringLiteral("[INFO] APPLICATION PRÊTE")),
                 "[" + expected + "] [INFO] APPLICATION PRÊTE\n");
    }

    void appendsTimeStampedLinesInOrder()
    {
        QTemporaryDir dir(ferovine::test::documentsDir() + QStringLiteral("/log-XXXXXX"));
        const QString path = dir.path() + kLogFileName;
        {
            // The block closes this file before logging starts. Its line has to survive, which
            // shows that the log is appended to and not started again.
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier line\n");
        }
        setLogFile(path);
        logToFile(QStringLiteral("[INIT-001] Initialisation de l'application..."));
        logToFile(QStringLiteral("[INFO] APPLICATION PRÊTE"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4); // three lines and the empty rest after the last line feed
        QCOMPARE(lines[0], QStringLiteral("earlier line"));
        // Group 1 takes three or six decimals, since the current time may fall on a whole
        // millisecond; group 2 is the message, compared exactly below.
        const QRegularExpression stamped(
            QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.(\d{3}|\d{6})\] (.*)$)"));
        const auto m1 = stamped.match(lines[1]);
        const auto m2 = stamped.match(lines[2]);
        QVERIFY2(m1.hasMatch(), qPrintable(lines[1]));
        QVERIFY2(m2.hasMatch(), qPrintable(lines[2]));
        QCOMPARE(m1.captured(2), QStringLiteral("[INIT-001] Initialisation de l'application..."));
        QCOMPARE(m2.captured(2), QStringLiteral("[INFO] APPLICATION PRÊTE"));
        QCOMPARE(lines[3], QString());
    }

    void unwritableLogReturnsNormally_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("unset") << QString();
        // The parent folder does not exist, whereas in the next row the target exists but is a
        // folder and cannot be opened for writing.
        QTest::newRow("missing folder") << QStringLiteral("/absent/ferovine.log");
        QTest::newRow("a folder") << QStringLiteral("/folder");
    }

    void unwritableLogReturnsNormally()
    {
        QFETCH(QString, target);
        QTemporaryDir dir(ferovine::test::documentsDir() + QStringLiteral("/log-XXXXXX"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // The "unset" row must stay an empty path; joined to the temporary folder it would become
        // a second case of a folder as target.
        setLogFile(target.isEmpty() ? QString() : dir.path() + target);

        // Capturing has to begin before logToFile(), which reports its own failure on the console
        // and returns normally.
        StdoutCapture capture;
        logToFile(QStringLiteral("[INIT-001] Initialisation de l'application..."));
        const QString console = capture.take();

        const QStringList lines = console.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One failed log call gives one console line, and the size check below requires some cause
        // after the fixed words.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("Erreur d'écriture du log: ")), qPrintable(console));
        QVERIFY(lines[0].size() > QStringLiteral("Erreur d'écriture du log: ").size());
        // The missing folder must not be created as a side effect of logging.
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/absent")));
    }
};

FEROVINE_TEST_MAIN(TestStartupLog)
#include "tst_startuplog.moc"
