// The value reader on arbitrary bytes: it either throws Error or gives a
// value whose stored form reads back to the same bytes.
#include "fuzzsupport.h"
#include "models/error.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "store/valuereader.h"
#include "store/valuewriter.h"

using namespace ferovine;

namespace {

const AdapterTable &table()
{
    static BoxStore store;
    static const bool registered = (registerRecordAdapters(store), true);
    (void)registered;
    static const std::shared_ptr<const AdapterTable> adapters = store.adapters();
    return *adapters;
}

QByteArray encode(const Value &value)
{
    ValueWriter writer(table());
    writer.write(value);
    return writer.buffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (fuzz::quietLogging(), true);
    (void)ready;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    Value value;
    try {
        ValueReader reader(bytes.constData(), bytes.size(), table());
        value = reader.read();
        if (reader.position() > bytes.size())
            fuzz::broken("reader went past its limit");
    } catch (const Error &) {
        return 0;
    }
    // What was read is written again and reads back to the same value.
    const QByteArray once = encode(value);
    Value again;
    try {
        ValueReader reader(once.constData(), once.size(), table());
        again = reader.read();
        if (reader.position() != once.size())
            fuzz::broken("written value not read to its end");
    } catch (const Error &) {
        fuzz::broken("written value cannot be read back");
    }
    if (encode(again) != once)
        fuzz::broken("value changes on a second write");
    return 0;
}
