/*
 * Checks the report command from the outside: exit status, printed lines and the files it leaves.
 * One evening is stored once for the whole class and the tests then only read it, so they do not
 * depend on each other. The PDF is turned back into text to look for the amounts, and the failure
 * cases are rows of a table run by a single test.
 */
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/clirunner.h"
#include "testsupport/eveningfixture.h"
#include "testsupport/pdftools.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ferovine;
using namespace ferovine::test;

// ferovine-cli report, run as a real process on an evening built here.
class TestCliReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;

private slots:
    // Runs once before the tests. The store is local, so it is gone before the first command opens
    // the folder.
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        BoxStore store;
        store.setDirectory(m_data.path());
        registerRecordAdapters(store);
        fillReportEvening(store);
    }

    void writesThePdfAndTheCsvFiles()
    {
        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath(QStringLiteral("bilan.pdf"));
        const QString csv = QDir(out.path()).filePath(QStringLiteral("tableur"));
        // Both targets lie outside the data folder, so a file written beside the data by mistake
        // can be noticed at the end.
        const CliRun r = runCli({"report", "--out", pdf, "--csv", csv, "--dir", m_data.path()});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Bilan enregistré : %1").arg(pdf)), qPrintable(r.out));
        QCOMPARE(r.out.count(QStringLiteral("Fichier enregistré : ")), 3);

        QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Amounts may be printed with no-break spaces, and -layout pads columns with runs of
        // blanks. After this line and simplified(), one plain space is left in each place, so "1
        // 244,50 €" can be searched as typed.
        text.replace(QChar(0x00A0), QLatin1Char(' '));
        text = text.simplified();
        QVERIFY2(text.contains(QStringLiteral("Bilan de la soirée")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Recettes : 1 244,50 €")));
        QVERIFY(text.contains(QStringLiteral("Profit 198,60 €")));
        QVERIFY(text.contains(QStringLiteral("%1 2 5,00 €").arg(QuotedBuyer)));
        for (const char *name : {"ventes.csv", "lots.csv", "parties.csv"}) {
            QFile f(QDir(csv).filePath(QString::fromLatin1(name)));
            QVERIFY2(f.open(QIODevice::ReadOnly), name);
            // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding and
            // show accents correctly.
            QVERIFY(f.readAll().startsWith("\xEF\xBB\xBF"));
        }
        // The data folder is only read.
        QVERIFY(!QFile::exists(QDir(m_data.path()).filePath(QStringLiteral("ventes.csv"))));
    }

    // A wrong command line ends with status 2. The last row is well formed but cannot be written,
    // so it ends with status 1.
    void failuresEndWithAFrenchLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no --out") << QStringList{"report"} << 2 << QStringLiteral("Indiquez le fichier du bilan");
        QTest::newRow("--out without value") << QStringList{"report", "--out"} << 2
                                             << QStringLiteral("L'option --out attend une valeur.");
        QTest::newRow("unknown option") << QStringList{"report", "--out", "x.pdf", "--pdf"} << 2
                                        << QStringLiteral("Argument inattendu : --pdf");
        QTest::newRow("folder of the PDF missing")
            << QStringList{"report", "--out", "/nonexistent/ferovine/bilan.pdf"} << 1
            << QStringLiteral("Impossible d'écrire le fichier PDF");
    }

    void failuresEndWithAFrenchLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        // The folder goes right after the command name, not at the end. In the row where --out has
        // no value, a --dir placed behind it could be taken for that value and the case would no
        // longer be tested.
        const CliRun r = runCli(args.mid(0, 1) + QStringList{"--dir", m_data.path()} + args.mid(1));
        QCOMPARE(r.status, status);
        // The reason is the last line (diagnostics of the log may come before it).
        const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Only the start of the line is compared, so the command may add details such as a path
        // after the message.
        QVERIFY2(!lines.isEmpty() && lines.last().startsWith(QStringLiteral("ferovine-cli : ") + message),
                 qPrintable(r.err));
    }
};

FEROVINE_TEST_MAIN(TestCliReport)
#include "tst_cli_report.moc"
