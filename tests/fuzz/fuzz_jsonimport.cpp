// Card and game import from arbitrary JSON text: each element is either
// refused with Error or read into a record whose JSON form reads back to the
// same form.
#include "fuzzsupport.h"
#include "models/error.h"
#include "models/game.h"
#include "models/jsonforms.h"
#include "models/lottocard.h"

using namespace ferovine;

namespace {

template <class Record> void checkRecord(const nlohmann::ordered_json &element)
{
    nlohmann::ordered_json form;
    try {
        form = Record::fromJson(element).toJson();
    } catch (const Error &) {
        return;
    }
    try {
        // The form written for a record is accepted and stable once written.
        const QByteArray text = toCompactJson(form);
        const nlohmann::ordered_json reread = Record::fromJson(parseJson(text)).toJson();
        if constexpr (std::is_same_v<Record, Game>) {
            // A game gets a new id on every import.
            auto a = form, b = reread;
            a.erase("id");
            b.erase("id");
            if (a != b)
                fuzz::broken("game form changes once written");
        } else if (reread != form) {
            fuzz::broken("card form changes once written");
        }
    } catch (const Error &) {
        fuzz::broken("a written form is refused on import");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (fuzz::quietLogging(), true);
    (void)ready;
    nlohmann::ordered_json document;
    try {
        document = parseJson(fuzz::bytesOf(data, size));
    } catch (const Error &) {
        return 0;
    }
    const auto check = [](const nlohmann::ordered_json &element) {
        checkRecord<LottoCard>(element);
        checkRecord<Game>(element);
    };
    if (document.is_array()) {
        for (const auto &element : document)
            check(element);
    } else {
        check(document);
    }
    return 0;
}
