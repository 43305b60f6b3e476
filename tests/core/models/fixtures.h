#pragma once

#include "models/error.h"
#include "models/lottocard.h"

#include <QString>

namespace ferovine::test {

// The grid of the card numbered 12 used as the example throughout the tests.
inline const Grid ExampleGrid = {
    {0, 14, 0, 31, 45, 0, 62, 0, 85},
    {5, 0, 27, 0, 48, 0, 0, 71, 90},
    {0, 19, 23, 0, 0, 56, 68, 0, 83},
};

// The message of the Error thrown by `work`, or an empty text when it throws none.
template <typename Work>
QString errorOf(Work &&work)
{
    try {
        work();
    } catch (const Error &error) {
        return error.message();
    }
    return QString();
}

} // namespace ferovine::test
