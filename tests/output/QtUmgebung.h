#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

/// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* aus) {
    *aus << '"' << s.toStdString() << '"';
}

namespace glimmwarte::test {

/// Text needs a QGuiApplication; every output test program gets one on the offscreen platform.
class QtUmgebung : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        _app = std::make_unique<QGuiApplication>(_argc, _argv);
    }
    void TearDown() override { _app.reset(); }

private:
    int _argc = 1;
    char _name[8] = "ausgabe";
    char* _argv[2] = {_name, nullptr};
    std::unique_ptr<QGuiApplication> _app;
};

inline const bool qtUmgebung = (::testing::AddGlobalTestEnvironment(new QtUmgebung), true);

} // namespace glimmwarte::test
