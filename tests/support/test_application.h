#pragma once
// The one application of a test binary that shows windows or draws.

#include <gtest/gtest.h>

#include <QApplication>

namespace kestrando {

namespace test_support {

// Made on first use and destroyed when the tests are done, before the exit handlers run: Qt's
// input devices must go while the platform still exists.
inline void EnsureTestApplication()
{
    class TApplicationEnvironment : public ::testing::Environment {
    public:
        void TearDown() override { delete QCoreApplication::instance(); }
    };
    static int argc = 1;
    static char name[] = "kestrando_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);
    new QApplication(argc, argv);
}

}  // namespace test_support

}  // namespace kestrando
