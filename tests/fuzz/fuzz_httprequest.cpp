// The request parser on arbitrary bytes: every answer is one it may give, a
// complete request is sound, and more bytes never change an answer already
// given (the server parses again as bytes arrive).
#include "fuzzsupport.h"
#include "net/httprequest.h"

using namespace ferovine;

namespace {

using Outcome = RequestParse::Outcome;

bool sameAnswer(const RequestParse &a, const RequestParse &b)
{
    return a.outcome == b.outcome && a.status == b.status && a.length == b.length
           && a.request.method == b.request.method && a.request.target == b.request.target
           && a.request.path == b.request.path && a.request.minorVersion == b.request.minorVersion;
}

void checkSound(const RequestParse &parse, qsizetype size)
{
    switch (parse.outcome) {
    case Outcome::Incomplete:
        if (parse.status != 0)
            fuzz::broken("incomplete with a status");
        break;
    case Outcome::Refused:
        if (parse.status != 400 && parse.status != 405 && parse.status != 414 && parse.status != 431
            && parse.status != 505)
            fuzz::broken("unexpected refusal status");
        break;
    case Outcome::Complete: {
        const HttpRequest &r = parse.request;
        if (parse.length <= 0 || parse.length > size)
            fuzz::broken("complete request longer than its bytes");
        if (r.method != "GET" || r.minorVersion < 0 || r.minorVersion > 1)
            fuzz::broken("complete request with another method or version");
        if (!r.target.startsWith('/') || !r.path.startsWith('/') || !r.target.startsWith(r.path))
            fuzz::broken("target or path not from the root");
        for (char c : r.target)
            if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
                fuzz::broken("target with a space or a control character");
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (fuzz::quietLogging(), true);
    (void)ready;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    // Small bounds as well as the server's, so that the fuzzer reaches them.
    const RequestLimits small{64, 256, 6};
    for (const RequestLimits &limits : {RequestLimits{}, small}) {
        const RequestParse whole = parseRequest(bytes, limits);
        checkSound(whole, bytes.size());
        if (!sameAnswer(whole, parseRequest(bytes, limits)))
            fuzz::broken("two answers for the same bytes");

        // The bytes as they might arrive: an answer given early stays.
        for (qsizetype cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
            if (cut <= 0 || cut >= bytes.size())
                continue;
            const RequestParse early = parseRequest(QByteArrayView(bytes).first(cut), limits);
            checkSound(early, cut);
            if (early.outcome != Outcome::Incomplete && !sameAnswer(early, whole))
                fuzz::broken("more bytes changed an answer already given");
        }

        if (whole.outcome == Outcome::Complete) {
            // The head alone is the same request, and so is its plain form.
            if (!sameAnswer(parseRequest(QByteArrayView(bytes).first(whole.length), limits), whole))
                fuzz::broken("the head alone reads differently");
            const QByteArray plain = "GET " + whole.request.target + " HTTP/1."
                                     + QByteArray::number(whole.request.minorVersion) + "\r\nHost: h\r\n\r\n";
            const RequestParse again = parseRequest(plain, limits);
            if (again.outcome == Outcome::Complete
                && (again.request.target != whole.request.target || again.request.path != whole.request.path))
                fuzz::broken("the plain form reads differently");
            // Its Host line may take it over the header bound, nothing else.
            if (again.outcome == Outcome::Refused && again.status != 431)
                fuzz::broken("the plain form of a request is refused");
        }
    }
    return 0;
}
