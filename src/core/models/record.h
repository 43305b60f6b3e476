#pragma once

#include <QString>
#include <optional>

namespace ferovine {

// Base of every record kept in a box. Records are plain mutable objects
// without an equality of their own: two records are the same only if they
// are the same object.
class Record {
public:
    virtual ~Record() = default;

protected:
    Record() = default;
    Record(const Record &) = default;
    Record &operator=(const Record &) = default;
};

// The box and key under which a record was stored. Cards and prizes remember
// it; the store refuses to keep the same object under a second box or key.
struct BoxLink {
    QString box;
    QString key;
};

} // namespace ferovine
