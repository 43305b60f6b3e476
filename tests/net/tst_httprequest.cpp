// The request parser: a table of heads and what the server makes of them,
// and, for each, every way its bytes may arrive.
#include "net/httprequest.h"
#include "testsupport/testenv.h"

#include <QTest>

using namespace ferovine;
using Outcome = RequestParse::Outcome;

// Lets the outcome travel through the test table's columns and QFETCH.
Q_DECLARE_METATYPE(RequestParse::Outcome)

class TestHttpRequest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the bytes, the expected outcome, the error status (0 unless refused) and the
    // path (empty unless complete). The three helpers fill in the columns that follow from the
    // outcome.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("path");

        const auto complete = [](const char *name, const QByteArray &bytes, const QByteArray &path) {
            QTest::newRow(name) << bytes << Outcome::Complete << 0 << path;
        };
        const auto refused = [](const char *name, const QByteArray &bytes, int status) {
            QTest::newRow(name) << bytes << Outcome::Refused << status << QByteArray();
        };
        const auto incomplete = [](const char *name, const QByteArray &bytes) {
            QTest::newRow(name) << bytes << Outcome::Incomplete << 0 << QByteArray();
        };

        complete("browser", "GET / HTTP/1.1\r\nHost: 192.168.1.20:8090\r\nUser-Agent: Mozilla/5.0\r\n"
                            "Accept-Language: fr-FR,fr;q=0.9\r\n\r\n", "/");
        // The path stops at the question mark.
        complete("query and fragment dropped", "GET /api/carton/7?x=1#y HTTP/1.1\r\nHost: h\r\n\r\n", "/api/carton/7");
        complete("bare LF everywhere", "GET /api/etat HTTP/1.1\nHost: h\n\n", "/api/etat");
        complete("bare LF after the request line", "GET /api/etat HTTP/1.1\nHost: h\r\n\r\n", "/api/etat");
        complete("bare LF between headers", "GET / HTTP/1.1\r\nHost: h\nA: b\r\n\r\n", "/");
        complete("HTTP/1.0 without Host", "GET / HTTP/1.0\r\n\r\n", "/");
        complete("empty value, spaces around it", "GET / HTTP/1.1\r\nHost: h\r\nX-Empty:\r\nX-Pad: \t v \t\r\n\r\n", "/");
        // A declared length of 0 is allowed on a GET; the refused rows below show that a length of
        // 5 or a chunked body is not.
        complete("GET announcing no body", "GET / HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n", "/");
        complete("UTF-8 in a value", "GET / HTTP/1.1\r\nHost: h\r\nX-Nom: Fête\r\n\r\n", "/");

        incomplete("nothing", "");
        incomplete("request line cut", "GET /api/et");
        incomplete("headers cut", "GET / HTTP/1.1\r\nHost: h\r\n");
        // One byte short of complete: the final line feed is missing.
        incomplete("last line end cut", "GET / HTTP/1.1\r\nHost: h\r\n\r");

        refused("missing Host", "GET / HTTP/1.1\r\nAccept: */*\r\n\r\n", 400);
        refused("two Hosts", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400);
        // HTTP/1.0 may leave Host out but may not repeat it. The second name is in lower case, so
        // this also checks that names are compared without regard to case.
        refused("two Hosts in HTTP/1.0", "GET / HTTP/1.0\r\nHost: a\r\nhost: b\r\n\r\n", 400);
        // A well-formed version that is not supported gives 505, while a malformed one, as in the
        // rows after, gives 400.
        refused("HTTP/1.9", "GET / HTTP/1.9\r\nHost: h\r\n\r\n", 505);
        refused("HTTP/2.0", "GET / HTTP/2.0\r\nHost: h\r\n\r\n", 505);
        refused("version malformed", "GET / HTTP/1.1x\r\nHost: h\r\n\r\n", 400);
        refused("version lower case", "GET / http/1.1\r\nHost: h\r\n\r\n", 400);
        refused("version without a dot", "GET / HTTP/11\r\nHost: h\r\n\r\n", 400);
        refused("space in a header name", "GET / HTTP/1.1\r\nHost: h\r\nX Y: z\r\n\r\n", 400);
        refused("space before the colon", "GET / HTTP/1.1\r\nHost : h\r\n\r\n", 400);
        // QByteArrayLiteral takes its length from the literal. A plain conversion from a C string
        // would stop at the NUL and test a shorter request.
        refused("NUL in a header name", QByteArrayLiteral("GET / HTTP/1.1\r\nHost: h\r\nX\0Y: z\r\n\r\n"), 400);
        refused("NUL in a value", QByteArrayLiteral("GET / HTTP/1.1\r\nHost: h\0\r\n\r\n"), 400);
        refused("header without a colon", "GET / HTTP/1.1\r\nHost: h\r\nbroken\r\n\r\n", 400);
        refused("empty header name", "GET / HTTP/1.1\r\nHost: h\r\n: x\r\n\r\n", 400);
        refused("folded line", "GET / HTTP/1.1\r\nHost: h\r\nX-A: b\r\n  c\r\n\r\n", 400);
        refused("bare CR", "GET / HTTP/1.1\rHost: h\r\n\r\n", 400);
        // A sound request with another method is told 405, whether or not it brings a body.
        refused("POST with a body", "POST /api/etat HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello", 405);
        refused("PUT chunked", "PUT / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n", 405);
        refused("HEAD", "HEAD / HTTP/1.1\r\nHost: h\r\n\r\n", 405);
        // Method names are case-sensitive: "get" is a valid token but not GET, hence 405, whereas
        // "G(T" below is no token at all and gives 400.
        refused("lower-case get", "get / HTTP/1.1\r\nHost: h\r\n\r\n", 405);
        // The broken length wins over the method here: 400, not the 405 that a well-formed POST
        // gets.
        refused("Content-Length not a number", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 5x\r\n\r\n", 400);
        refused("GET with a body", "GET / HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello", 400);
        refused("GET chunked", "GET / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n", 400);
        refused("no slash", "GET index.html HTTP/1.1\r\nHost: h\r\n\r\n", 400);
        refused("absolute form", "GET http://h/ HTTP/1.1\r\nHost: h\r\n\r\n", 400);
        refused("two spaces", "GET  / HTTP/1.1\r\nHost: h\r\n\r\n", 400);
        refused("four words", "GET / x HTTP/1.1\r\nHost: h\r\n\r\n", 400);
        refused("control character in the target", "GET /a\x01 HTTP/1.1\r\nHost: h\r\n\r\n", 400);
        refused("method not a token", "G(T / HTTP/1.1\r\nHost: h\r\n\r\n", 400);
        refused("blank line first", "\r\nGET / HTTP/1.1\r\nHost: h\r\n\r\n", 400);
        // Refused on its first line, though no blank line has ended the head.
        refused("one word", "hello\r\n", 400);

        const QByteArray longTarget = "/" + QByteArray(2100, 'a');
        refused("long request line", "GET " + longTarget + " HTTP/1.1\r\nHost: h\r\n\r\n", 414);
        // Refused on length alone. If the parser waited for the line end, a client could make it
        // buffer without limit.
        refused("long request line, no end yet", "GET " + longTarget, 414);
        refused("long header", "GET / HTTP/1.1\r\nHost: h\r\nX-Big: " + QByteArray(9000, 'b') + "\r\n\r\n", 431);
        refused("long header, no end yet", "GET / HTTP/1.1\r\nHost: h\r\nX-Big: " + QByteArray(9000, 'b'), 431);
        QByteArray many = "GET / HTTP/1.1\r\nHost: h\r\n";
        for (int i = 0; i < 100; ++i)
            many += "X-" + QByteArray::number(i) + ": y\r\n";
        // The loop adds 100 fields to the Host already there, which makes 101.
        refused("101 header fields", many + "\r\n", 431);
    }
    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Outcome, outcome);
        QFETCH(int, status);
        QFETCH(QByteArray, path);
        const RequestParse whole = parseRequest(bytes);
        QCOMPARE(whole.outcome, outcome);
        QCOMPARE(whole.status, status);
        if (outcome == Outcome::Complete) {
            QCOMPARE(whole.request.method, QByteArray("GET"));
            QCOMPARE(whole.request.path, path);
            // The length covers the head and nothing after it, so a caller can tell where the
            // following bytes start.
            QCOMPARE(whole.length, bytes.size());
            // What follows the head is not the head's business.
            const RequestParse more = parseRequest(bytes + "GET /next HTTP/1.1\r\n");
            // Extra bytes must change neither the length nor the target.
            QCOMPARE(more.length, bytes.size());
            QCOMPARE(more.request.target, whole.request.target);
        }
        // The same bytes arriving a few at a time: nothing is decided early
        // that the whole would decide otherwise.
        const qsizetype step = std::max<qsizetype>(1, bytes.size() / 300);
        for (qsizetype cut = 0; cut < bytes.size(); cut += step) {
            const RequestParse early = parseRequest(QByteArrayView(bytes).first(cut));
            // Waiting for more is acceptable at any cut. Only a verdict is held to the final one,
            // so a refusal may come early but must carry the same status.
            if (early.outcome == Outcome::Incomplete)
                continue;
            QVERIFY2(early.outcome == outcome && early.status == status,
                     qPrintable(QStringLiteral("decided at byte %1 of %2").arg(cut).arg(bytes.size())));
        }
    }

    // The bounds are the caller's: one byte over each is refused.
    void boundsAreExact()
    {
        // In order: bytes in the request line, bytes in the whole head, number of header fields.
        const RequestLimits limits{32, 64, 2};
        // "GET /" and " HTTP/1.1" take 14 bytes, so 18 letters bring the line to 32. The line end
        // is not counted, as the next parse shows.
        const QByteArray line = "GET /" + QByteArray(32 - 14, 'a') + " HTTP/1.1"; // 32 bytes
        QCOMPARE(line.size(), 32);
        QCOMPARE(parseRequest(line + "\r\nHost: h\r\n\r\n", limits).outcome, Outcome::Complete);
        // One letter more makes 33. The whole head is still only 46 bytes, so the 414 can come
        // from the line limit alone.
        QCOMPARE(parseRequest("GET /" + QByteArray(32 - 13, 'a') + " HTTP/1.1\r\nHost: h\r\n\r\n", limits).status, 414);
        // 64 bytes of head in all, then 65.
        const QByteArray head = line + "\r\nHost: " + QByteArray(64 - 44, 'h') + "\r\n\r\n";
        QCOMPARE(head.size(), 64);
        QCOMPARE(parseRequest(head, limits).outcome, Outcome::Complete);
        // The fixed parts take 32 + 8 + 4 = 44 bytes, so 20 letters of host gave 64 and these 21
        // give 65.
        QCOMPARE(parseRequest(line + "\r\nHost: " + QByteArray(64 - 43, 'h') + "\r\n\r\n", limits).status, 431);
        // Two fields are allowed. This head is 47 bytes and the next one 52, both under 64, so the
        // 431 below comes from the third field and not from the size.
        QCOMPARE(parseRequest(line + "\nHost: h\nA: b\n\n", limits).outcome, Outcome::Complete);
        QCOMPARE(parseRequest(line + "\nHost: h\nA: b\nC: d\n\n", limits).status, 431);
    }
};

FEROVINE_TEST_MAIN(TestHttpRequest)
#include "tst_httprequest.moc"
