#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// Points HOME, the XDG folders and the temporary folder of this process at a fresh private
// folder, so that a test never reads or writes the user's own data. Call before anything reads
// them; the folder goes when the process ends.
void isolateHome();

// The private folder isolateHome() made.
QString homePath();

} // namespace testsupport

// Like QTEST_MAIN, but isolated from the user's home and on the offscreen platform unless told otherwise.
#define LORVENDALE_TEST_MAIN(TestClass)                                         \
    int main(int argc, char** argv)                                             \
    {                                                                           \
        testsupport::isolateHome();                                             \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                     \
            qputenv("QT_QPA_PLATFORM", "offscreen");                            \
        QApplication app(argc, argv);                                           \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                \
        TestClass test;                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                              \
        return QTest::qExec(&test, argc, argv);                                 \
    }

#define LORVENDALE_TEST_CORE_MAIN(TestClass)                                    \
    int main(int argc, char** argv)                                             \
    {                                                                           \
        testsupport::isolateHome();                                             \
        QCoreApplication app(argc, argv);                                       \
        TestClass test;                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                              \
        return QTest::qExec(&test, argc, argv);                                 \
    }
