#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace ferovine {

// The bounds of a request's head.
struct RequestLimits {
    int maxRequestLine = 2048; // bytes of "GET /path HTTP/1.1", its line end excluded (414 beyond)
    int maxHeaderBytes = 8192; // bytes of the request line and headers with their line ends (431 beyond)
    int maxHeaderLines = 100;  // header fields (431 beyond)
};

// A request the phone server answers: a GET without a body.
struct HttpRequest {
    QByteArray method;    // always "GET" in a complete request
    QByteArray target;    // "/api/carton/7?x=1"
    QByteArray path;      // "/api/carton/7"
    int minorVersion = 1; // HTTP/1.0 or HTTP/1.1
};

// What the bytes received so far make of a request.
struct RequestParse {
    enum class Outcome { Incomplete, Complete, Refused };
    Outcome outcome = Outcome::Incomplete;
    int status = 0;       // Refused: 400, 405, 414, 431 or 505
    HttpRequest request;  // Complete
    qsizetype length = 0; // Complete: the bytes of the head, its blank line included
};

// Reads the head of a request from the bytes a client sent so far.
//
// Lines end with CRLF or a bare LF, the same everywhere; a CR anywhere else
// is refused. Only complete lines are judged, so the answer for some bytes
// stays the answer once more bytes follow: a refusal stays that refusal, and
// a complete request stays the same request.
//
// Refusals, in the order they are checked: 414 for a request line over the
// bound, 400 for a malformed one, 505 for a version other than HTTP/1.0 and
// HTTP/1.1; then, line by line, 431 beyond the header bounds and 400 for a
// malformed header (a name that is not a token, a space before the colon, a
// control character, a folded line); at the blank line, 400 for an HTTP/1.1
// request without exactly one Host (HTTP/1.0: at most one) or with a
// malformed Content-Length, 405 for any method but GET, and 400 for a GET
// that announces a body.
RequestParse parseRequest(QByteArrayView bytes, const RequestLimits &limits = {});

} // namespace ferovine
