/*
 * Judges the head of an HTTP request from the bytes received so far, keeping no state between
 * calls: each call starts again at the first byte. Lines are cut off one at a time and checked as
 * views into the caller's bytes, and only an accepted request is copied into byte arrays of its
 * own. A missing LF means Incomplete, unless the bytes already exceed the bound for that part. The
 * first failed check decides the status.
 */
#include "net/httprequest.h"

namespace ferovine {

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
    case '-': case '.': case '^': case '_': case '`': case '|': case '~':
        return true;
    default:
        return false;
    }
}

// An empty word is no token, which refuses a request line that starts with a space.
bool isToken(QByteArrayView word)
{
    if (word.isEmpty())
        return false;
    for (char c : word)
        if (!isTokenChar(c))
            return false;
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A field value: visible characters, spaces, tabs and bytes of 0x80 and above.
bool isFieldValue(QByteArrayView value)
{
    for (char c : value) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7f)
            return false;
    }
    return true;
}

QByteArrayView trimmedOws(QByteArrayView value)
{
    while (!value.isEmpty() && (value.front() == ' ' || value.front() == '\t'))
        value = value.sliced(1);
    while (!value.isEmpty() && (value.back() == ' ' || value.back() == '\t'))
        value.chop(1);
    return value;
}

// Folds only A to Z, so the result does not depend on a locale.
bool equalsIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

RequestParse refused(int status)
{
    RequestParse out;
    out.outcome = RequestParse::Outcome::Refused;
    out.status = status;
    return out;
}

// The line from `from` to its LF, without its line end; false when no LF
// follows yet. `next` is where the next line begins.
bool nextLine(QByteArrayView bytes, qsizetype from, QByteArrayView &line, qsizetype &next)
{
    const qsizetype lf = bytes.indexOf('\n', from);
    if (lf < 0)
        return false;
    line = bytes.sliced(from, lf - from);
    // Removes one CR only. A second one stays in the line and fails the checks of parseRequest.
    if (line.endsWith('\r'))
        line.chop(1);
    next = lf + 1;
    return true;
}

} // namespace

RequestParse parseRequest(QByteArrayView bytes, const RequestLimits &limits)
{
    // The request line.
    QByteArrayView line;
    qsizetype pos = 0;
    if (!nextLine(bytes, 0, line, pos)) {
        // Room for the line and its CR.
        return bytes.size() > qsizetype(limits.maxRequestLine) + 1 ? refused(414) : RequestParse{};
    }
    if (line.size() > limits.maxRequestLine)
        return refused(414);
    // The target is whatever lies between the first and the last space, so an extra space ends up
    // inside it and is refused by the character loop below.
    const qsizetype firstSpace = line.indexOf(' ');
    const qsizetype lastSpace = line.lastIndexOf(' ');
    if (firstSpace < 0 || lastSpace == firstSpace)
        return refused(400);
    const QByteArrayView method = line.first(firstSpace);
    const QByteArrayView target = line.sliced(firstSpace + 1, lastSpace - firstSpace - 1);
    const QByteArrayView version = line.sliced(lastSpace + 1);
    if (!isToken(method) || target.isEmpty() || target.front() != '/')
        return refused(400);
    for (char c : target) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f)
            return refused(400);
    }
    // The size is tested first, which keeps the indexes 5 to 7 in range. "HTTP/2.0" passes this
    // test of form and gets 505 from the next one.
    if (version.size() != 8 || !version.startsWith("HTTP/") || !isDigit(version[5]) || version[6] != '.'
        || !isDigit(version[7]))
        return refused(400);
    if (version[5] != '1' || (version[7] != '0' && version[7] != '1'))
        return refused(505);
    const int minor = version[7] - '0';

    // The headers, up to the blank line.
    int hosts = 0;
    int fields = 0;
    bool body = false;
    for (;;) {
        const qsizetype from = pos;
        if (!nextLine(bytes, from, line, pos))
            return bytes.size() > limits.maxHeaderBytes ? refused(431) : RequestParse{};
        // `pos` counts from the start of the request, so the bound covers the request line, all
        // line ends and the closing blank line.
        if (pos > limits.maxHeaderBytes)
            return refused(431);
        if (line.isEmpty())
            break;
        // The blank line has already left the loop and is not counted: with a bound of 100, the
        // 101st field is refused.
        if (++fields > limits.maxHeaderLines)
            return refused(431);
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon (-1) as well as an empty name (0).
        if (colon <= 0)
            return refused(400);
        const QByteArrayView name = line.first(colon);
        const QByteArrayView value = line.sliced(colon + 1);
        // A name that is not a token also refuses "Name :" and folded lines.
        if (!isToken(name) || !isFieldValue(value))
            return refused(400);
        const QByteArrayView content = trimmedOws(value);
        if (equalsIgnoringCase(name, "host")) {
            ++hosts;
        } else if (equalsIgnoringCase(name, "content-length")) {
            if (content.isEmpty())
                return refused(400);
            for (char c : content) {
                if (!isDigit(c))
                    return refused(400);
                // The number is never converted, so a long one cannot overflow. "0" and "000"
                // announce no body, "10" does, and a later header cannot reset the flag.
                body = body || c != '0';
            }
        } else if (equalsIgnoringCase(name, "transfer-encoding")) {
            body = true;
        }
    }
    if (hosts > 1 || (minor == 1 && hosts == 0))
        return refused(400);
    // The comparison is case-sensitive, so "get" is refused too.
    if (method != "GET")
        return refused(405);
    if (body)
        return refused(400);

    RequestParse out;
    out.outcome = RequestParse::Outcome::Complete;
    // `pos` is just past the blank line, where any bytes after this head begin.
    out.length = pos;
    out.request.method = method.toByteArray();
    out.request.target = target.toByteArray();
    qsizetype end = target.indexOf('?');
    const qsizetype hash = target.indexOf('#');
    // The path ends at whichever comes first: "/a?x#y" and "/a#y?x" both give "/a". With neither
    // sign `end` stays -1 and the whole target is the path.
    if (end < 0 || (hash >= 0 && hash < end))
        end = hash;
    out.request.path = end < 0 ? out.request.target : target.first(end).toByteArray();
    out.request.minorVersion = minor;
    return out;
}

} // namespace ferovine
