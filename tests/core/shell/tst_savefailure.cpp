#include "models/error.h"
#include "shell/pricetext.h"
#include "shell/savefailure.h"
#include "store/fileio.h"
#include "testsupport/failingdisk.h"
#include "testsupport/testenv.h"

#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>

using namespace ferovine;

class TestSaveFailure : public QObject {
    Q_OBJECT

private slots:
    void reasons_data()
    {
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << ENOSPC << "disque plein";
        QTest::newRow("file size limit") << EFBIG << "disque plein";
        QTest::newRow("read-only") << EROFS << "disque en lecture seule";
        QTest::newRow("refused") << EACCES << "accès refusé";
        QTest::newRow("i/o") << EIO << "erreur du disque";
        QTest::newRow("other keeps its text") << 0 << "boîte fermée";
    }
    void reasons()
    {
        QFETCH(int, systemError);
        QFETCH(QString, reason);
        const Error error(QStringLiteral("boîte fermée"), systemError);
        QCOMPARE(saveFailureReason(error), reason);
        QCOMPARE(notSavedText(QStringLiteral("La vente n'a pas pu être enregistrée"),
                              std::make_exception_ptr(error)),
                 QStringLiteral("La vente n'a pas pu être enregistrée : %1.").arg(reason));
    }

    // The file layer passes the system's errno to the text, through the test hooks.
    void fileLayerCarriesErrno()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f"));
        const int fd = fileio::openFile(path, O_RDWR | O_CREAT);
        QString reason;
        {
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
        QCOMPARE(moneyText(0, false), QStringLiteral("0.00€"));
        QCOMPARE(priceFieldText(3), QStringLiteral("3.0"));
        QCOMPARE(priceFieldText(2.5), QStringLiteral("2.5"));
        QCOMPARE(readPriceText(QStringLiteral(" 12,50 ")), std::optional<double>(12.5));
        QVERIFY(!readPriceText(QStringLiteral("deux")));
    }
};

FEROVINE_TEST_MAIN(TestSaveFailure)
#include "tst_savefailure.moc"
