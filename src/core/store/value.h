#pragma once

#include "boxkey.h"
#include "models/prize.h"
#include "models/record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ferovine {

class Value;

// Kind 10: a list whose elements carry their own kind.
using ValueList = std::vector<Value>;
// Kind 11: pairs of key and value, in the order they were written.
using ValueMap = std::vector<std::pair<Value, Value>>;

// One element of kind 12: the box name and key of a stored record.
struct RecordRef {
    QString box;
    BoxKey key;
    friend bool operator==(const RecordRef &, const RecordRef &) = default;
};
using RecordRefList = QList<RecordRef>;

// The kinds a value is written as; records are RecordBase + their type id.
enum class ValueKind : quint8 {
    Absent = 0,
    Integer = 1,
    Real = 2,
    Bool = 3,
    Text = 4,
    Bytes = 5,
    IntegerList = 6,
    RealList = 7,
    BoolList = 8,
    TextList = 9,
    List = 10,
    Map = 11,
    RecordRefs = 12,
    RecordBase = 32,
};

inline constexpr int MaxRecordTypeId = 223;

// A value stored in a box: one of the encodable kinds, a record (shared,
// since records are mutable objects whose identity matters) or a PrizeStatus.
class Value {
public:
    using Storage = std::variant<std::monostate, qint64, double, bool, QString, QByteArray,
                                 QList<qint64>, QList<double>, QList<bool>, QStringList, ValueList,
                                 ValueMap, RecordRefList, std::shared_ptr<Record>, PrizeStatus>;

    Value() = default;
    Value(std::nullopt_t) {}
    Value(int v) : m_data(qint64(v)) {}
    Value(qint64 v) : m_data(v) {}
    Value(double v) : m_data(v) {}
    Value(bool v) : m_data(v) {}
    Value(const char *text) : m_data(QString::fromUtf8(text)) {}
    Value(QString v) : m_data(std::move(v)) {}
    Value(QByteArray v) : m_data(std::move(v)) {}
    Value(QList<qint64> v) : m_data(std::move(v)) {}
    Value(QList<double> v) : m_data(std::move(v)) {}
    Value(QList<bool> v) : m_data(std::move(v)) {}
    Value(QStringList v) : m_data(std::move(v)) {}
    Value(ValueList v) : m_data(std::move(v)) {}
    Value(ValueMap v) : m_data(std::move(v)) {}
    Value(RecordRefList v) : m_data(std::move(v)) {}
    Value(PrizeStatus v) : m_data(v) {}
    template <class T, std::enable_if_t<std::is_base_of_v<Record, T>, int> = 0>
    Value(std::shared_ptr<T> record)
    {
        if (record)
            m_data = std::shared_ptr<Record>(std::move(record));
    }
    template <class T>
    Value(std::optional<T> v)
    {
        if (v)
            *this = Value(std::move(*v));
    }

    bool isAbsent() const { return m_data.index() == 0; }
    const Storage &data() const { return m_data; }
    Storage &data() { return m_data; }

    template <class T> const T *getIf() const { return std::get_if<T>(&m_data); }
    template <class T> T *getIf() { return std::get_if<T>(&m_data); }

    // The record held, if it is of type T.
    template <class T> std::shared_ptr<T> record() const
    {
        const auto *r = std::get_if<std::shared_ptr<Record>>(&m_data);
        return r ? std::dynamic_pointer_cast<T>(*r) : nullptr;
    }

    // Same kind and same content; records are equal only when they are the same object.
    friend bool operator==(const Value &a, const Value &b) { return a.m_data == b.m_data; }

private:
    Storage m_data;
};

} // namespace ferovine
