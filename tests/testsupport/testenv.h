#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QTest>

namespace ferovine::test {

// Points HOME and the XDG folders at a fresh temporary directory and turns on
// QStandardPaths' test mode, so that no test touches the real user folders.
// Call before the application object exists. Returns the temporary root.
QString isolateEnvironment();

// The documents folder that the isolated environment gives (created).
QString documentsDir();

} // namespace ferovine::test

#define FEROVINE_TEST_MAIN_IMPL(AppType, TestClass)                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        ferovine::test::isolateEnvironment();                                                      \
        AppType app(argc, argv);                                                                   \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

// Core tests: no GUI needed.
#define FEROVINE_TEST_MAIN(TestClass) FEROVINE_TEST_MAIN_IMPL(QCoreApplication, TestClass)
// Tests that paint or load QML.
#define FEROVINE_TEST_GUI_MAIN(TestClass) FEROVINE_TEST_MAIN_IMPL(QGuiApplication, TestClass)
