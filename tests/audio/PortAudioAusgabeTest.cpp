#include "audio/PortAudioAusgabe.h"
#include "TempOrdner.h"
#include "processing/Tonerzeuger.h"
#include "processing/WaermeTon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

using namespace glimmwarte;
namespace fs = std::filesystem;

namespace {

// Redirects file descriptor 2 into a temporary file, so that writes of C libraries are caught too.
class StderrMitschnitt {
public:
    StderrMitschnitt() : _datei(std::tmpfile()) {
        std::fflush(stderr);
        _alt = dup(2);
        dup2(fileno(_datei), 2);
    }
    ~StderrMitschnitt() {
        if (_alt >= 0) {
            beenden();
        }
        std::fclose(_datei);
    }
    std::string beenden() {
        std::fflush(stderr);
        dup2(_alt, 2);
        close(_alt);
        _alt = -1;
        std::string text;
        std::rewind(_datei);
        for (int c; (c = std::fgetc(_datei)) != EOF;) {
            text.push_back(static_cast<char>(c));
        }
        return text;
    }

private:
    std::FILE* _datei;
    int _alt = -1;
};

// Each test replaces the whole ALSA configuration with its own file and names a JACK server that
// does not exist, so that the machine's own sound setup cannot leak in.
class PortAudioAusgabeTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("ALSA_CONFIG_PATH");
        unsetenv("JACK_DEFAULT_SERVER");
    }
    void alsaKonfiguration(const std::string& inhalt) {
        const fs::path datei = _ordner / "asound.conf";
        std::ofstream(datei) << inhalt;
        setenv("ALSA_CONFIG_PATH", datei.c_str(), 1);
        setenv("JACK_DEFAULT_SERVER", "glimmwarte-test-ohne-server", 1);
    }

    glimmwarte::test::TempOrdner _ordner;
};

struct Zaehler {
    std::mutex m;
    std::condition_variable cv;
    long aufrufe = 0;

    bool warten(long mindestens) {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(1), [&] { return aufrufe >= mindestens; });
    }
    Audioausgabe::Rueckruf rueckruf(std::shared_ptr<int> marke) {
        return [this, marke](float* ausgabe, std::size_t n) {
            for (std::size_t i = 0; ausgabe != nullptr && i < n; ++i) {
                ausgabe[i] = 0.0f;
            }
            std::lock_guard lock(m);
            ++aufrufe;
            cv.notify_all();
        };
    }
};

} // namespace

TEST_F(PortAudioAusgabeTest, NullGeraetRuftDenRueckrufUndStoppenSchliesst) {
    alsaKonfiguration("pcm.!default {\n  type null\n}\n");
    StderrMitschnitt mitschnitt;
    PortAudioAusgabe ausgabe;
    const double rate = ausgabe.geraeteRate();
    EXPECT_GT(rate, 0.0);

    Zaehler zaehler;
    for (int runde = 1; runde <= 2; ++runde) {
        auto marke = std::make_shared<int>(runde);
        const long bisher = zaehler.aufrufe;
        ASSERT_TRUE(ausgabe.starten(zaehler.rueckruf(marke), rate > 0.0 ? rate : 48000.0)) << runde;
        EXPECT_TRUE(ausgabe.offen());
        EXPECT_TRUE(zaehler.warten(bisher + 1)) << runde;
        ausgabe.stoppen();
        EXPECT_FALSE(ausgabe.offen());
        // The stream let go of the callback, so it cannot be called any more.
        EXPECT_EQ(marke.use_count(), 1) << runde;
    }
    EXPECT_EQ(mitschnitt.beenden(), "");
}

TEST_F(PortAudioAusgabeTest, OhneGeraetScheitertDerStartStill) {
    // A default that names a card which is not there, as on a machine without sound hardware; ALSA
    // complains about it on every lookup. (A configuration without any pcm section would trip an
    // assertion inside PortAudio.)
    alsaKonfiguration("pcm.!default {\n  type hw\n  card \"Keine\"\n}\n");
    StderrMitschnitt mitschnitt;
    PortAudioAusgabe ausgabe;
    EXPECT_EQ(ausgabe.geraeteRate(), 0.0);
    Zaehler zaehler;
    auto marke = std::make_shared<int>(0);
    EXPECT_FALSE(ausgabe.starten(zaehler.rueckruf(marke), 48000.0));
    EXPECT_FALSE(ausgabe.offen());
    EXPECT_EQ(marke.use_count(), 1);
    const std::string grund = ausgabe.letzterFehler();
    EXPECT_FALSE(grund.empty()) << "the reason the window shows";
    ausgabe.stoppen();

    // The generator on top stays silent, gives the reason, counts as running and stops as usual.
    Tonerzeuger ton(false, std::make_unique<PortAudioAusgabe>());
    EXPECT_EQ(ton.starten(), grund);
    EXPECT_TRUE(ton.laeuft());
    ton.stoppen();
    EXPECT_FALSE(ton.laeuft());
    EXPECT_EQ(mitschnitt.beenden(), "");
    EXPECT_EQ(zaehler.aufrufe, 0);
}

namespace {

// Passes everything to the real output and listens to what the generator renders into it.
class Mithoerer final : public Audioausgabe {
public:
    explicit Mithoerer(std::shared_ptr<Zaehler> zaehler, std::shared_ptr<float> spitze)
        : _zaehler(std::move(zaehler)), _spitze(std::move(spitze)) {}
    double geraeteRate() override { return _echt.geraeteRate(); }
    bool starten(Rueckruf rueckruf, double abtastrate) override {
        return _echt.starten(
            [rueckruf = std::move(rueckruf), z = _zaehler, s = _spitze](float* ausgabe, std::size_t n) {
                rueckruf(ausgabe, n);
                std::lock_guard lock(z->m);
                for (std::size_t i = 0; i < n; ++i) {
                    *s = std::isfinite(ausgabe[i]) ? std::max(*s, std::abs(ausgabe[i])) : 99.0f;
                }
                ++z->aufrufe;
                z->cv.notify_all();
            },
            abtastrate);
    }
    void stoppen() override { _echt.stoppen(); }

private:
    PortAudioAusgabe _echt;
    std::shared_ptr<Zaehler> _zaehler;
    std::shared_ptr<float> _spitze;
};

} // namespace

TEST_F(PortAudioAusgabeTest, TonerzeugerKlingtAufDemNullGeraetWaehrendZieleWechseln) {
    alsaKonfiguration("pcm.!default {\n  type null\n}\n");
    StderrMitschnitt mitschnitt;
    auto zaehler = std::make_shared<Zaehler>();
    auto spitze = std::make_shared<float>(0.0f);
    Tonerzeuger ton(false, std::make_unique<Mithoerer>(zaehler, spitze));
    ton.lautstaerke(0.5f);
    ton.starten();
    // Targets change from this thread while the audio thread renders; at most about 2 s in all.
    bool laut = false;
    for (int i = 0; i < 200 && !laut; ++i) {
        ton.ziel(WaermeTon::frequenz(i / 200.0));
        std::unique_lock lock(zaehler->m);
        laut = zaehler->cv.wait_for(lock, std::chrono::milliseconds(10), [&] { return *spitze > 0.45f; });
    }
    ton.stoppen();
    EXPECT_TRUE(laut);
    std::lock_guard lock(zaehler->m);
    EXPECT_LE(*spitze, 0.5f);
    EXPECT_EQ(mitschnitt.beenden(), "");
}
