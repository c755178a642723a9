#pragma once

#include "Hilfen.h"
#include "StudioTestbett.h"
#include "sources/ManuelleUhr.h"
#include "ui/Befehle.h"
#include "ui/Seitenleiste.h"

#include <QDateTime>
#include <QString>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <memory>

namespace glimmwarte::test {

inline QString pfadText(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

/// A studio in test mode with its own settings and output folder, the window's commands and the
/// sidebar, built at first use so that a test can prepare the studio before.
struct Bett {
    Einstellungsordner einstellungen;
    TempOrdner ordner;
    std::shared_ptr<ManuelleUhr> uhr = std::make_shared<ManuelleUhr>();
    std::unique_ptr<Aufbau> a;
    std::unique_ptr<Befehle> befehle;
    std::unique_ptr<Seitenleiste> leiste;

    /// The studio's wall time; the system's when empty.
    std::function<QDateTime()> wanduhr;

    explicit Bett(Umgebung umgebung = {{"GLIMMWARTE_TEST", "1"}}, std::function<QDateTime()> wanduhr_ = {})
        : wanduhr(std::move(wanduhr_)) {
        umgebung.emplace("GLIMMWARTE_ORDNER", pfadText(ordner / "ablage"));
        a = std::make_unique<Aufbau>(std::move(umgebung), uhr, wanduhr);
        befehle = std::make_unique<Befehle>(studio());
    }
    ~Bett() {
        leiste.reset();
        studio().herunterfahren();
    }

    Studio& studio() { return *a->studio; }
    Seitenleiste& seite() {
        if (!leiste) {
            leiste = std::make_unique<Seitenleiste>(studio(), *befehle);
        }
        return *leiste;
    }
    bool sichtbar(const QWidget* w) { return w->isVisibleTo(&seite()); }
    void bilder(int n, bool ohneKennzeile = false) {
        for (int i = 0; i < n; ++i) {
            studio().verarbeiter()->verarbeiten(szenenBild(i % 4, ohneKennzeile));
        }
    }
};

/// `var` is the sidebar's child of that type and object name; the test fails without it.
#define TEIL(typ, var, bett, name)                                                                           \
    auto* var = (bett).seite().findChild<typ*>(QString::fromUtf8(name));                                     \
    QVERIFY2(var, name)

} // namespace glimmwarte::test
