/*
 * Chooses the adapter for a value, maintains the adapter tables and names value types for
 * messages. A record is looked up by its dynamic type. Registration extends a copy of the current
 * table and then swaps the copy in under the lock.
 */
#include "typeadapter.h"

#include "models/error.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define FEROVINE_HAVE_CXXABI 1
#endif
#include <cstdlib>

namespace ferovine {

namespace {

// The readable name of a type, as typeid gives it: GCC and Clang mangle it,
// MSVC's is readable already ("class ferovine::Card").
QString demangled(const char *name)
{
#ifdef FEROVINE_HAVE_CXXABI
    int status = 0;
    // The returned buffer comes from malloc, hence the free below, which also accepts the null of
    // a failed call. On failure the raw name is used.
    char *text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QString result = QString::fromUtf8(status == 0 && text ? text : name);
    std::free(text);
#else
    QString result = QString::fromUtf8(name);
    for (const char *prefix : {"class ", "struct ", "enum "})
        result.remove(QLatin1StringView(prefix));
#endif
    result.remove(QStringLiteral("ferovine::"));
    return result;
}

} // namespace

const TypeAdapter *AdapterTable::forValue(const Value &value) const
{
    if (const auto *record = value.getIf<std::shared_ptr<Record>>()) {
        // Named first: clang warns of side effects when typeid evaluates a call.
        const Record &object = **record;
        // Matches the exact class: a type derived from Game would not find GameAdapter.
        return byType(typeid(object));
    }
    if (value.getIf<PrizeStatus>())
        return byType(typeid(PrizeStatus));
    return nullptr;
}

void AdapterTable::add(std::shared_ptr<const TypeAdapter> adapter)
{
    const int id = adapter->typeId();
    if (id < 0 || id > MaxRecordTypeId)
        throw Error(QStringLiteral("Record type id %1 is out of range: ids go from 0 to %2.")
                        .arg(id)
                        .arg(MaxRecordTypeId));
    if (m_byId[id])
        throw Error(QStringLiteral("There is already an adapter for record type id %1.").arg(id));
    // The raw pointer is taken before the move empties `adapter`; m_adapters keeps the object
    // alive for it.
    m_byId[id] = adapter.get();
    m_adapters.push_back(std::move(adapter));
}

void AdapterRegistry::add(std::shared_ptr<const TypeAdapter> adapter)
{
    std::lock_guard lock(m_mutex);
    // Copying under the lock keeps two simultaneous registrations from losing one another. If
    // add() throws, m_table is still the old table.
    auto next = std::make_shared<AdapterTable>(*m_table);
    next->add(std::move(adapter));
    m_table = std::move(next);
}

QString valueTypeName(const Value &value)
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::shared_ptr<Record>>)
                return demangled(typeid(*v).name());
            else
                return demangled(typeid(T).name());
        },
        value.data());
}

} // namespace ferovine
