/*
 * Copies the process environment into a map inside a static initialiser, which C++ runs once even
 * when threads race to the first call, and tests the switch by exact comparison in whichever map
 * it is given.
 */
#include "state/Testumgebung.h"

#include <QProcessEnvironment>

namespace glimmwarte::Testumgebung {

const Umgebung& env() {
    static const Umgebung erfasst = [] {
        Umgebung u;
        const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
        for (const QString& name : system.keys()) {
            u.emplace(name, system.value(name));
        }
        return u;
    }();
    return erfasst;
}

bool aktiv(const Umgebung& umgebung) {
    const auto it = umgebung.find(QStringLiteral("GLIMMWARTE_TEST"));
    return it != umgebung.end() && it->second == QLatin1String("1");
}

} // namespace glimmwarte::Testumgebung
