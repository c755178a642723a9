#pragma once

#include <QString>

#include <map>

namespace glimmwarte {

/// The process environment, name to value.
using Umgebung = std::map<QString, QString>;

/// The test-mode switch. The environment is captured once, at first use, and never refreshed, so
/// that every part of the program sees the same answer.
namespace Testumgebung {

const Umgebung& env();
/// True exactly when `GLIMMWARTE_TEST` is "1"; "true", " 1", "1.0" and the empty text are not.
bool aktiv(const Umgebung& umgebung);
inline bool aktiv() {
    return aktiv(env());
}

} // namespace Testumgebung

} // namespace glimmwarte
