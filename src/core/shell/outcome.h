#pragma once

#include <QString>
#include <utility>

namespace ferovine {

// What a call that changes data gives back once its write is done: success,
// or the French text that says what was not saved and why.
struct Outcome {
    QString error;

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }

    static Outcome success() { return {}; }
    static Outcome failure(QString message) { return {std::move(message)}; }
};

} // namespace ferovine
