#pragma once

#include "models/lottocard.h"

#include <QList>

namespace ferovine::test {

// The card of the draw tests: row 1 holds 1, 12, 23, 34, 45; row 2 holds 6,
// 17, 28, 59, 70; row 3 holds 8, 19, 66, 77, 89.
inline Grid sampleGrid()
{
    return {{1, 12, 23, 34, 45, 0, 0, 0, 0},
            {6, 17, 28, 0, 0, 59, 70, 0, 0},
            {8, 19, 0, 0, 0, 0, 66, 77, 89}};
}
inline const QList<int> Row1{1, 12, 23, 34, 45};
inline const QList<int> Row2{6, 17, 28, 59, 70};
inline const QList<int> Row3{8, 19, 66, 77, 89};

} // namespace ferovine::test
