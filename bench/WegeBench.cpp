// The tool roads of the pipeline: one frame through `verarbeiten` on the difference road and on
// the stacking road, each beside a straightforward version of the same work (per-pixel
// orientation, full sorts for the order statistics, the stacker written out step by step). Before
// timing, each straightforward version is checked to give the pipeline's picture byte for byte.

#include "frames/RohRahmen.h"
#include "processing/Differenz.h"
#include "processing/DifferenzPalette.h"
#include "processing/Postfach.h"
#include "processing/Testbilder.h"
#include "processing/Verarbeiter.h"
#include "processing/Wortgetreu.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

using namespace glimmwarte;

namespace {

// A structured scene that drifts by fractions of a pixel, with sensor noise, as whole steps.
std::vector<HikBild> bildfolge() {
    const auto szene = testbilder::szene();
    const float bewegung[][2] = {{0.0f, 0.0f},  {0.3f, 0.1f},  {0.6f, 0.3f}, {1.3f, -0.4f},
                                 {-0.8f, 1.1f}, {0.2f, -0.6f}, {0.9f, 0.5f}, {-0.4f, -0.2f}};
    std::vector<HikBild> folge;
    std::uint32_t seed = 1;
    for (const auto& b : bewegung) {
        const auto w = testbilder::verrauscht(testbilder::verschoben(szene, b[0], b[1]), 3.0f, seed++);
        std::vector<std::uint16_t> roh(w.size());
        // The cast drops the fraction, so 5000.9 becomes 5000; values must lie within the range of
        // 16 bits.
        std::transform(w.begin(), w.end(), roh.begin(),
                       [](float v) { return static_cast<std::uint16_t>(v); });
        // 512 is the length of a row in bytes: 256 pixels of two bytes.
        folge.push_back(*HikBild::dekodieren(rohRahmen(roh), 512));
    }
    return folge;
}

// Exactly one of the two tools is on. Pipeline and straightforward version share these settings,
// so the byte comparison covers the orientation too.
Darstellung darstellung(bool differenz) {
    Darstellung d;
    d.differenz = differenz;
    d.superres = !differenz;
    d.ausrichtung = Ausrichtung(1, true);
    return d;
}

// Colours row-major values one pixel at a time, mapping each into the oriented picture.
Bitmap faerben(const std::vector<float>& w, int breite, int hoehe, float lo, float hi, const Farbtabelle& t,
               const Darstellung& d) {
    const Ausrichtung a = d.ausrichtung;
    // Unless quer() holds, the sides swap: values 256 wide and 192 high fill a picture 192 wide
    // and 256 high.
    const int b = a.quer() ? breite : hoehe;
    const int h = a.quer() ? hoehe : breite;
    // The lower bound keeps the division below from dividing by zero when all values are equal.
    const float s = std::max(hi - lo, 0.001f);
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(b * h) * 4);
    for (int y = 0; y < hoehe; ++y) {
        for (int x = 0; x < breite; ++x) {
            const float q = (w[static_cast<std::size_t>(y * breite + x)] - lo) / s * 255.0f;
            // Clamped before the cast, so the index stays within 0 to 255. With lo = -12 and hi =
            // 12, the value 0 gives q = 127.5 and index 127.
            const int i = q > 0.0f ? static_cast<int>(std::min(q, 255.0f)) : 0;
            const Punkt p = a.anzeige({x, y}, breite, hoehe);
            const std::size_t o = static_cast<std::size_t>((p.y * b + p.x) * 4);
            bgra[o] = t[4 * i];
            bgra[o + 1] = t[4 * i + 1];
            bgra[o + 2] = t[4 * i + 2];
            bgra[o + 3] = 255;
        }
    }
    return *Bitmap::aus(std::move(bgra), b, h, d.glatt);
}

// What both straightforward roads publish, under a lock like the pipeline.
struct Veroeffentlichung {
    std::mutex sperre;
    std::optional<Anzeigebild> anzeige;
    std::vector<float> werte;
    float lo = 0;
    float hi = 0;

    // Takes its arguments by value, so the caller builds them before the lock is taken and only
    // moves are left to do under it.
    void setzen(Anzeigebild a, std::vector<float> v, float l, float h) {
        std::lock_guard lock(sperre);
        anzeige = std::move(a);
        werte = std::move(v);
        lo = l;
        hi = h;
    }
};

// The constructor averages the collection into a reference image. After that, verarbeiten smooths
// each frame over time, subtracts the reference, colours the result and publishes it. The
// smoothing carries over between calls, so the order of the frames affects the picture.
struct DifferenzGeradeheraus {
    Darstellung d = darstellung(true);
    std::vector<float> bezug;
    // Empty until the first frame, which is taken over unsmoothed.
    std::optional<std::vector<float>> geglaettet;
    Veroeffentlichung aus;

    // The collection must not be empty, since the sums are divided by its size. Eight 16-bit
    // values add up to at most 524,280, which a float still holds exactly.
    explicit DifferenzGeradeheraus(const std::vector<HikBild>& sammlung) : bezug(HikBild::pixel, 0.0f) {
        for (const HikBild& b : sammlung) {
            for (int i = 0; i < HikBild::pixel; ++i) {
                bezug[static_cast<std::size_t>(i)] +=
                    static_cast<float>(b.werte()[static_cast<std::size_t>(i)]);
            }
        }
        for (float& v : bezug) {
            v = v / static_cast<float>(sammlung.size());
        }
    }

    void verarbeiten(const HikBild& bild) {
        const std::vector<float> neu(bild.werte().begin(), bild.werte().end());
        if (!geglaettet) {
            geglaettet = neu;
        } else {
            for (std::size_t i = 0; i < neu.size(); ++i) {
                float& g = (*geglaettet)[i];
                const float dd = neu[i] - g;
                // A change of more than 40 is taken over at once, a smaller one by 30 percent:
                // from 100, a new value of 150 gives 150, but 130 gives only 109.
                g = std::fabs(dd) > 40.0f ? g + dd : g + 0.3f * dd;
            }
        }
        std::vector<float> delta(bezug.size());
        for (std::size_t i = 0; i < delta.size(); ++i) {
            delta[i] = (*geglaettet)[i] - bezug[i];
        }
        // The range runs from -s to s, so no difference falls in the middle of the palette. With s
        // at least 12, small differences are not stretched over all the colours.
        const float s = std::max(12.0f, wortgetreu::robusterBetrag(delta, 0.995f));
        Bitmap bitmap = faerben(delta, 256, 192, -s, s, DifferenzPalette::tabelle(), d);
        float groesster = std::numeric_limits<float>::lowest();
        float kleinster = std::numeric_limits<float>::max();
        Punkt warm{2, 2};
        Punkt kalt{2, 2};
        // A border of two pixels is left out of the search. The comparisons are strict, so among
        // equal values the first in row order wins; if all are equal, both points stay at (2, 2).
        for (int y = 2; y < 190; ++y) {
            for (int x = 2; x < 254; ++x) {
                const float v = delta[static_cast<std::size_t>(y * 256 + x)];
                if (v > groesster) {
                    groesster = v;
                    warm = {x, y};
                }
                if (v < kleinster) {
                    kleinster = v;
                    kalt = {x, y};
                }
            }
        }
        // Only the bitmap is oriented; warm and kalt stay in the coordinates of the unturned
        // frame. delta can be moved away because the colouring and the search are done with it.
        aus.setzen(Anzeigebild{std::move(bitmap), warm, kalt, "wärmer", "kälter", {}, {}, {}},
                   std::move(delta), -s, s);
    }
};

// The stacker keeps its state between calls, so a picture depends on the frames before it. The
// colour range comes from a sample of the stack, while the hot and cold points come from the
// single frame.
struct StapelGeradeheraus {
    Darstellung d = darstellung(false);
    wortgetreu::Stapler stapler;
    Veroeffentlichung aus;

    void verarbeiten(const HikBild& bild) {
        const std::vector<float> neu(bild.werte().begin(), bild.werte().end());
        const std::vector<float>& stapel = stapler.hinzu(neu);
        std::vector<float> probe;
        // Every ninth of the 512 × 384 values is enough for the range: 21,846 samples instead of
        // 196,608.
        for (std::size_t i = 0; i < stapel.size(); i += 9) {
            probe.push_back(stapel[i]);
        }
        std::sort(probe.begin(), probe.end());
        // Cuts off one percent at each end, so outliers do not set the range: with 21,846 samples
        // k is 218, and lo and hi are the samples at 218 and 21,627.
        const std::size_t k = probe.size() / 100;
        const float lo = probe[k];
        float hi = probe[probe.size() - 1 - k];
        // Keeps the range at least 4 wide, so a nearly flat picture does not have its noise spread
        // over the whole palette.
        if (hi <= lo + 4.0f) {
            hi = lo + 4.0f;
        }
        Bitmap bitmap = faerben(stapel, 512, 384, lo, hi, d.tabelle, d);
        aus.setzen(Anzeigebild{std::move(bitmap), bild.heiss(), bild.kalt(), "warm", "kalt", {}, {}, {}},
                   *stapler.bezug(), lo, hi);
    }
};

// post is declared before v because the initialiser of v uses it, and so it also outlives v.
// verarbeiten empties the mailbox after each frame, which puts the posted work inside the timing
// and keeps it from piling up.
struct Weg {
    Postfach post;
    std::shared_ptr<Verarbeiter> v = Verarbeiter::erzeugen(post.poster());
    explicit Weg(bool differenz) { v->darstellung(darstellung(differenz)); }
    explicit Weg(const Darstellung& d) { v->darstellung(d); }
    void verarbeiten(const HikBild& bild) {
        v->verarbeiten(bild);
        post.abarbeiten();
    }
};

// Feeds the frames in turn, starting with `erstes`.
template <typename Verarbeiten>
void takt(benchmark::State& state, const std::vector<HikBild>& folge, std::size_t erstes,
          Verarbeiten&& verarbeiten) {
    std::size_t i = erstes;
    for (auto _ : state) {
        verarbeiten(folge[i++ % folge.size()]);
    }
}

// The sizes are compared first, since std::equal reads as many bytes from b as a has.
bool gleich(const Bitmap& a, const Bitmap& b) {
    return a.breite() == b.breite() && a.hoehe() == b.hoehe() &&
           std::equal(a.bgra().begin(), a.bgra().end(), b.bgra().begin(), b.bgra().end());
}

// The reference is ready after the first eight frames; every later frame is a difference.
void BM_DifferenzWeg(benchmark::State& state) {
    const auto folge = bildfolge();
    Weg weg(true);
    for (const HikBild& b : folge) {
        weg.verarbeiten(b);
    }
    takt(state, folge, 0, [&](const HikBild& b) { weg.verarbeiten(b); });
}
BENCHMARK(BM_DifferenzWeg)->Unit(benchmark::kMicrosecond);

void BM_DifferenzWeg_geradeheraus(benchmark::State& state) {
    const auto folge = bildfolge();
    {
        Weg weg(true);
        DifferenzGeradeheraus probe(folge);
        for (const HikBild& b : folge) {
            weg.verarbeiten(b);
        }
        // The eighth frame was the pipeline's first difference, and the smoother's first image.
        probe.verarbeiten(folge.back());
        // Three more frames run through both versions, so the comparison also covers the
        // smoothing, which the first difference does not use.
        for (std::size_t n = 0; n < 3; ++n) {
            weg.verarbeiten(folge[n]);
            probe.verarbeiten(folge[n]);
        }
        if (!gleich(weg.v->anzeige()->bild, probe.aus.anzeige->bild) ||
            weg.v->anzeige()->warm != probe.aus.anzeige->warm) {
            // Returning before the timing loop means that a version with a different picture gets
            // an error instead of a time.
            state.SkipWithError("anderes Bild als die Pipeline");
            return;
        }
    }
    // A fresh object, so the check leaves no smoothed image behind; the first timed frame only
    // sets it.
    DifferenzGeradeheraus g(folge);
    takt(state, folge, 0, [&](const HikBild& b) { g.verarbeiten(b); });
}
BENCHMARK(BM_DifferenzWeg_geradeheraus)->Unit(benchmark::kMicrosecond);

void BM_StapelWeg(benchmark::State& state) {
    const auto folge = bildfolge();
    Weg weg(false);
    // Frame 0 goes in before the timing, and the loop carries on with frame 1.
    weg.verarbeiten(folge[0]);
    takt(state, folge, 1, [&](const HikBild& b) { weg.verarbeiten(b); });
}
BENCHMARK(BM_StapelWeg)->Unit(benchmark::kMicrosecond);

void BM_StapelWeg_geradeheraus(benchmark::State& state) {
    const auto folge = bildfolge();
    {
        Weg weg(false);
        StapelGeradeheraus probe;
        for (const HikBild& b : folge) {
            weg.verarbeiten(b);
            probe.verarbeiten(b);
        }
        // One comparison after the last frame is enough to cover all eight, because the stack
        // builds on the earlier ones.
        if (!gleich(weg.v->anzeige()->bild, probe.aus.anzeige->bild)) {
            state.SkipWithError("anderes Bild als die Pipeline");
            return;
        }
    }
    StapelGeradeheraus g;
    g.verarbeiten(folge[0]);
    takt(state, folge, 1, [&](const HikBild& b) { g.verarbeiten(b); });
}
BENCHMARK(BM_StapelWeg_geradeheraus)->Unit(benchmark::kMicrosecond);

// The plain road with the waterfall on: the default line sampled and the full ring of 250 rows
// coloured for the view every frame.
void BM_WasserfallWeg(benchmark::State& state) {
    const auto folge = bildfolge();
    Darstellung d;
    d.wasserfall = true;
    Weg weg(d);
    // Fills the ring of 250 rows before the timing; otherwise the first timed frames would colour
    // fewer rows and look cheaper.
    for (int i = 0; i < 250; ++i) {
        weg.verarbeiten(folge[static_cast<std::size_t>(i) % folge.size()]);
    }
    takt(state, folge, 0, [&](const HikBild& b) { weg.verarbeiten(b); });
}
BENCHMARK(BM_WasserfallWeg)->Unit(benchmark::kMicrosecond);

} // namespace
