#pragma once

#include "utils/assets.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

// QTEST_MAIN with the client's fonts loaded and the standard folders redirected away from the
// user's own (test mode), so no test ever touches real preferences.
#define TAVLION_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char **argv)                                                               \
    {                                                                                             \
        QStandardPaths::setTestModeEnabled(true);                                                 \
        QApplication app(argc, argv);                                                             \
        QApplication::setApplicationName(QStringLiteral("tavlion-tests"));                        \
        Assets::loadFonts();                                                                      \
        TestClass tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                \
        return QTest::qExec(&tc, argc, argv);                                                     \
    }
