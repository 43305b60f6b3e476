/*
 * Checks the French texts shown when saving fails, and the texts used for prices. A failure
 * reaches saveFailureReason() as an exception, and the reason is chosen from its system error code
 * or, where that gives none, from its message; notSavedText() puts the reason behind a sentence
 * saying what was not saved. The failures are built by hand, provoked on a closed box, or raised
 * by the file layer under a simulated disk fault. The price tests are separate and cover both
 * directions, number to text and text to number.
 */
#include "models/error.h"
#include "shell/pricetext.h"
#include "shell/savefailure.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "store/fileio.h"
#include "testsupport/failingdisk.h"
#include "testsupport/testenv.h"

#include <QTemporaryDir>
#include <cerrno>

using namespace ferovine;

class TestSaveFailure : public QObject {
    Q_OBJECT

private slots:
    void reasons_data()
    {
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << ENOSPC << "disque plein";
        // Shares its reason with ENOSPC: two system codes lead to one text for the user.
        QTest::newRow("file size limit") << EFBIG << "disque plein";
        QTest::newRow("read-only") << EROFS << "disque en lecture seule";
        QTest::newRow("refused") << EACCES << "accès refusé";
        QTest::newRow("i/o") << EIO << "erreur du disque";
        // With code 0 there is no system error to name, so the error's own message becomes the
        // reason.
        QTest::newRow("other keeps its text") << 0 << "boîte fermée";
    }
    void reasons()
    {
        QFETCH(int, systemError);
        QFETCH(QString, reason);
        // The message is the same for all rows, so in the rows with a code a different result
        // proves that the code takes precedence over the message.
        const Error error(QStringLiteral("boîte fermée"), systemError);
        QCOMPARE(saveFailureReason(error), reason);
        // Takes an exception_ptr, so the error is wrapped as a page would get it from a catch
        // block. The result is the sentence, " : ", the reason and a full stop.
        QCOMPARE(notSavedText(QStringLiteral("La vente n'a pas pu être enregistrée"),
                              std::make_exception_ptr(error)),
                 QStringLiteral("La vente n'a pas pu être enregistrée : %1.").arg(reason));
    }

    // What the store says in English reaches the window in French, never in
    // its own words: a page writing to data it has closed, a write the store
    // refuses, a system failure with no French name of its own.
    void storeMessagesInFrench()
    {
        QTemporaryDir dir;
        BoxStore store;
        store.setDirectory(dir.path());
        auto box = store.open(QStringLiteral("closing"));
        box->close();
        // Stays empty if put() does not throw, so the comparison after the try block also catches
        // a missing exception.
        QString closed;
        try {
            box->put(QStringLiteral("k"), 1);
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Box has already been closed.")); // the store's own words
            // std::current_exception() has to be called inside the handler; after it, the pointer
            // would be null.
            closed = notSavedText(QStringLiteral("Le tirage du 75 n'a pas pu être enregistré"), std::current_exception());
        }
        QCOMPARE(closed, QStringLiteral("Le tirage du 75 n'a pas pu être enregistré : "
                                        "les données de cette page ont déjà été fermées, rouvrez la page."));

        // The first three errors are given no system code and are recognised by their message,
        // which may end in a changing part such as a key or a path. The last has a code, ENOENT,
        // without a reason of its own, so it gets the general file system text and not its English
        // message.
        const QList<std::pair<Error, QString>> cases{
            {Error(QStringLiteral("Text too long to be stored.")), QStringLiteral("texte trop long pour être enregistré")},
            {Error(QStringLiteral("Key is longer than 255 bytes: abc")), QStringLiteral("clé d'enregistrement trop longue")},
            {Error(QStringLiteral("Could not create the directory /x.")), QStringLiteral("le dossier des données n'a pas pu être créé")},
            {Error(QStringLiteral("open /x/cards.box: No such file or directory"), ENOENT),
             QStringLiteral("erreur du système de fichiers")},
        };
        for (const auto &[error, reason] : cases)
            QCOMPARE(saveFailureReason(error), reason);
        // The same words when the failure is not the store's exception type.
        QCOMPARE(saveFailureReason(std::runtime_error("Box has already been closed.")),
                 QStringLiteral("les données de cette page ont déjà été fermées, rouvrez la page"));
    }

    // The file layer passes the system's errno to the text, through the test hooks.
    void fileLayerCarriesErrno()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f"));
        // Opened before a fault is set up, so the handle is good and the failures come from the
        // write and the flush.
        const fileio::FileHandle fd = fileio::openFile(path, fileio::OpenMode::ReadWriteCreate);
        QString reason;
        {
            // Each FailingDisk lives in its own block, so the first is destroyed before the second
            // is made, and both are gone when closeFile() runs.
            test::FailingDisk disk;
            try {
                fileio::writeAt(fd, "abcd", 4, 0, path);
            } catch (const Error &e) {
                reason = saveFailureReason(e);
            }
        }
        QCOMPARE(reason, QStringLiteral("disque plein"));
        {
            test::FailingDisk disk(test::FailingDisk::Fault::FailedFlush);
            try {
                fileio::syncData(fd, path);
                // Reached when syncData() does not throw. Without it the text from the failed
                // write would remain in reason and hide what happened here.
                reason.clear();
            } catch (const Error &e) {
                reason = saveFailureReason(e);
            }
        }
        QCOMPARE(reason, QStringLiteral("erreur du disque"));
        fileio::closeFile(fd);
    }

    void priceTexts()
    {
        QCOMPARE(moneyText(12.5), QStringLiteral("12.50 €"));
        // The second argument drops the space before the euro sign; the two decimals stay.
        QCOMPARE(moneyText(0, false), QStringLiteral("0.00€"));
        // Input uses a decimal comma and may have blanks around it, while moneyText() prints a
        // point. Text that is no number gives an empty optional, not 0.
        QCOMPARE(readPriceText(QStringLiteral(" 12,50 ")), std::optional<double>(12.5));
        QVERIFY(!readPriceText(QStringLiteral("deux")));
    }

    void priceFieldTexts_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        // A whole price keeps one decimal, so 3.0 is written "3,0" and not "3".
        QTest::newRow("whole") << 3.0 << "3,0";
        QTest::newRow("half") << 2.5 << "2,5";
        QTest::newRow("zero") << 0.0 << "0,0";
        // Six digits and more are where common short formats switch to an exponent, as in 1e+06; a
        // field the user edits must show plain digits.
        QTest::newRow("large, no exponent") << 100000.0 << "100000,0";
        QTest::newRow("million") << 1e6 << "1000000,0";
        QTest::newRow("small, no exponent") << 0.0001 << "0,0001";
        // The sum of these two doubles is not the double nearest to 0.3, so "0,3" would read back
        // as another price. Seventeen significant digits are needed here, and the round trip is
        // compared exactly because it goes through std::optional.
        QTest::newRow("shortest") << 0.1 + 0.2 << "0,30000000000000004";
    }

    void priceFieldTexts()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        QCOMPARE(priceFieldText(price), text);
        // The text reads back to the same price.
        QCOMPARE(readPriceText(text), std::optional<double>(price));
    }
};

FEROVINE_TEST_MAIN(TestSaveFailure)
#include "tst_savefailure.moc"
