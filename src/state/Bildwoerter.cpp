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
    uebersetzen();
}

void Bildwoerter::uebersetzen() {
    auto neu = std::make_shared<Tabelle>();
    for (const char* wort : woerter) {
        neu->emplace(wort, QCoreApplication::translate("Verarbeiter", wort).toStdString());
    }
    const std::lock_guard halten(_sperre);
    _tabelle = std::move(neu);
}

std::string Bildwoerter::nachschlagen(std::string_view wort) const {
    std::shared_ptr<const Tabelle> tabelle;
    {
        const std::lock_guard halten(_sperre);
        tabelle = _tabelle;
    }
    const auto it = tabelle->find(wort);
    return it == tabelle->end() ? std::string(wort) : it->second;
}

} // namespace glimmwarte
