#include "state/Bildwoerter.h"

#include <QCoreApplication>

namespace glimmwarte {

namespace {

constexpr const char* woerter[] = {
    QT_TRANSLATE_NOOP("Verarbeiter", "warm"), QT_TRANSLATE_NOOP("Verarbeiter", "kalt"),
    QT_TRANSLATE_NOOP("Verarbeiter", "wärmer"), QT_TRANSLATE_NOOP("Verarbeiter", "kälter"),
    QT_TRANSLATE_NOOP("Verarbeiter", "Bezug wird aufgenommen …")};

} // namespace

Bildwoerter::Bildwoerter() {
    for (const char* wort : woerter) {
        _tabelle.emplace(wort, QCoreApplication::translate("Verarbeiter", wort).toStdString());
    }
}

std::string Bildwoerter::nachschlagen(std::string_view wort) const {
    const auto it = _tabelle.find(wort);
    return it == _tabelle.end() ? std::string(wort) : it->second;
}

} // namespace glimmwarte
