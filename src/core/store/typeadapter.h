#pragma once

#include "value.h"

#include <QString>
#include <array>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

namespace ferovine {

class ValueReader;
class ValueWriter;

// Encodes the values of one C++ type (a record class or an enumeration) as
// the kind 32 + typeId().
class TypeAdapter {
public:
    virtual ~TypeAdapter() = default;

    // 0 to 223.
    virtual int typeId() const = 0;
    // The C++ type whose values this adapter writes.
    virtual std::type_index type() const = 0;
    // Appends the payload; the kind byte is already written.
    virtual void write(ValueWriter &writer, const Value &value) const = 0;
    // Reads the payload and returns a new value.
    virtual Value read(ValueReader &reader) const = 0;
    // The box link of a record that remembers where it is stored, else null.
    virtual std::optional<BoxLink> *boxLink(const Value &) const { return nullptr; }
};

// A fixed set of adapters, looked up by type id when reading and by C++
// type when writing. Immutable once shared, so readers need no lock.
class AdapterTable {
public:
    const TypeAdapter *byId(int typeId) const
    {
        return typeId >= 0 && typeId <= MaxRecordTypeId ? m_byId[typeId] : nullptr;
    }
    const TypeAdapter *byType(std::type_index type) const
    {
        for (const auto &a : m_adapters)
            if (a->type() == type)
                return a.get();
        return nullptr;
    }
    // The adapter that writes `value`, if it is a record or an enumeration value.
    const TypeAdapter *forValue(const Value &value) const;

    // Throws Error for an id out of range or already taken.
    void add(std::shared_ptr<const TypeAdapter> adapter);

private:
    std::array<const TypeAdapter *, MaxRecordTypeId + 1> m_byId{};
    std::vector<std::shared_ptr<const TypeAdapter>> m_adapters;
};

// The adapters registered with a store. Registering makes a new table, so a
// table taken by a reader or writer never changes under it.
class AdapterRegistry {
public:
    AdapterRegistry() : m_table(std::make_shared<AdapterTable>()) {}

    void add(std::shared_ptr<const TypeAdapter> adapter);
    std::shared_ptr<const AdapterTable> table() const
    {
        std::lock_guard lock(m_mutex);
        return m_table;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const AdapterTable> m_table;
};

// The name used in messages for the C++ type of `value` (e.g. "LottoCard").
QString valueTypeName(const Value &value);

} // namespace ferovine
