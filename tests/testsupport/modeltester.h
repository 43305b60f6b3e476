#pragma once

// A list model checked after each of its changes (resets, inserts, removals,
// rows redrawn) for as long as it lives: a broken promise fails the test.
#include <QAbstractItemModel>
#include <QAbstractItemModelTester>

namespace ferovine::test {

inline void checkModel(QAbstractItemModel *model)
{
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
}

} // namespace ferovine::test
