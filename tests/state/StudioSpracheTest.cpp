/*
 * Checks that the words drawn into the picture are looked up before the first frame and not again
 * per frame, and that they stay German without a translator. The counting translator must be
 * installed before the studio is built, so that the lookups made there reach it.
 */
#include "StudioTestbett.h"
#include "output/QtUmgebung.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <atomic>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

/// Answers the pipeline's words with a marked text and counts how often it is asked for them.
class Zaehluebersetzer : public QTranslator {
public:
    explicit Zaehluebersetzer(QString marke) : _marke(std::move(marke)) {}
    QString translate(const char* kontext, const char* quelle, const char*, int) const override {
        // A null answer for other contexts lets Qt go on to the source text.
        if (QLatin1String(kontext) != QLatin1String("Verarbeiter")) {
            return {};
        }
        ++gefragt;
        return _marke + QString::fromUtf8(quelle);
    }
    // No file is loaded, so the base class would report empty and Qt would not announce the
    // translator.
    bool isEmpty() const override { return false; }

    mutable std::atomic<int> gefragt = 0;

private:
    QString _marke;
};

} // namespace

TEST(StudioSprache, BildwoerterWerdenJeSpracheEinmalUebersetzt) {
    Einstellungsordner einstellungen;
    Zaehluebersetzer erste("1:");
    QCoreApplication::installTranslator(&erste);
    Aufbau a;
    Studio& s = *a.studio;
    const int beimBau = erste.gefragt;
    for (int n = 0; n < 5; ++n) {
        s.verarbeiter()->verarbeiten(szenenBild(n));
    }
    EXPECT_EQ(erste.gefragt, beimBau) << "no lookup per frame";
    EXPECT_EQ(s.verarbeiter()->anzeige()->kaltText, "1:kalt");

    EXPECT_EQ(s.verarbeiter()->anzeige()->warmText, "1:warm");
    QCoreApplication::removeTranslator(&erste);
}

TEST(StudioSprache, OhneUebersetzungDeutscheBildwoerter) {
    Einstellungsordner einstellungen;
    Aufbau a;
    a.studio->verarbeiter()->verarbeiten(szenenBild(0));
    EXPECT_EQ(a.studio->verarbeiter()->anzeige()->warmText, "warm");
}
