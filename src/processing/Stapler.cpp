#include "Stapler.h"

#include "processing/Nachfuehren.h"
#include "processing/Zweifach.h"

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace glimmwarte {

namespace {

constexpr int sensorBreite = 256;
constexpr int sensorHoehe = 192;
constexpr int sensorPixel = sensorBreite * sensorHoehe;
constexpr int feinBreite = static_cast<int>(Stapler::breite);
constexpr int feinHoehe = static_cast<int>(Stapler::hoehe);

void pruefen(std::span<const float> bild, const char* was) {
    if (bild.size() < static_cast<std::size_t>(sensorPixel)) {
        throw std::invalid_argument(was);
    }
}

using Acht = float __attribute__((vector_size(32)));
using AchtBits = std::uint32_t __attribute__((vector_size(32)));

// The absolute value in place: it clears the sign bit, as std::fabs does. (By reference, as a
// vector of this size passed by value would depend on the instruction set.)
void betrag(Acht& v) {
    AchtBits bits;
    std::memcpy(&bits, &v, sizeof v);
    bits &= 0x7fffffffU;
    std::memcpy(&v, &bits, sizeof v);
}

// The costs of every displacement −s … +s in both axes into `kosten` (row dy, column dx), each the
// sum of absolute differences in the order rows, then columns: the same single-precision sum as
// one displacement at a time. Eight horizontal displacements lie side by side in the lanes of one
// vector and four vertical ones are summed in turn, so that no sum waits on the one before. Lanes
// and rows beyond +s are computed and dropped; with the margin of s + 8 their reads stay inside
// the image (row index at most 186, column index at most 254).
GLIMMWARTE_ZWEIFACH
void sadSummen(const float* neu, const float* bezug, int s, float* kosten) {
    constexpr int spuren = 8;
    constexpr int gruppe = 4;
    const int rand = s + 8;
    const int seite = 2 * s + 1;
    for (int dy0 = -s; dy0 <= s; dy0 += gruppe) {
        for (int j0 = 0; j0 < seite; j0 += spuren) {
            Acht summe[gruppe] = {};
            for (int y = rand; y < sensorHoehe - rand; y += 2) {
                const float* b = bezug + y * sensorBreite;
                const float* n = neu + (y + dy0) * sensorBreite - s + j0;
                for (int x = rand; x < sensorBreite - rand; x += 2) {
                    const Acht bv = Acht{} + b[x];
                    for (int g = 0; g < gruppe; ++g) {
                        Acht a;
                        std::memcpy(&a, n + g * sensorBreite + x, sizeof a);
                        a -= bv;
                        betrag(a);
                        summe[g] += a;
                    }
                }
            }
            for (int g = 0; g < gruppe && dy0 + g <= s; ++g) {
                for (int j = 0; j < spuren && j0 + j < seite; ++j) {
                    kosten[(dy0 + g + s) * seite + j0 + j] = summe[g][j];
                }
            }
        }
    }
}

// Where a fine column (or row) samples the sensor grid: the two neighbouring sensor indices and
// the weights of the bilinear blend.
struct Stuetze {
    int i0;
    int i1;
    float f;     // weight of i1
    float gegen; // 1 − f, weight of i0
};

// The fine pixel centre in sensor pixels, shifted by `versatz`, clamped to 0 … `letzte`.
Stuetze stuetze(int fein, float versatz, int letzte) {
    float s = (static_cast<float>(fein) + 0.5f) * 0.5f - 0.5f + versatz;
    // Written so that NaN lands on 0 like a value below the grid.
    if (!(s > 0.0f)) {
        s = 0.0f;
    } else if (s > static_cast<float>(letzte)) {
        s = static_cast<float>(letzte);
    }
    const int i0 = static_cast<int>(s);
    const int i1 = i0 + 1 < letzte ? i0 + 1 : letzte;
    const float f = s - static_cast<float>(i0);
    return {i0, i1, f, 1.0f - f};
}

// The pairs of fine columns 2k, 2k + 1 for k in von … bis whose samples are sensor columns
// k + gerade, k + gerade + 1 (even column) and k + ungerade, k + ungerade + 1 (odd column), with
// their weights: gegen and f of the even column, then of the odd one. Away from the clamped
// edges that is nearly every pair; the rest are blended one at a time.
struct Gleichlauf {
    int von = 0;
    int bis = 0;
    int gerade = 0;
    int ungerade = 0;
    std::array<std::array<float, feinBreite / 2>, 4> gewichte;
};

Gleichlauf gleichlauf(const std::array<Stuetze, feinBreite>& spalten) {
    constexpr int paare = feinBreite / 2;
    const auto passt = [&](int k, int anfang) {
        const Stuetze& g = spalten[2 * k];
        const Stuetze& u = spalten[2 * k + 1];
        const Stuetze& g0 = spalten[2 * anfang];
        const Stuetze& u0 = spalten[2 * anfang + 1];
        return g.i1 == g.i0 + 1 && u.i1 == u.i0 + 1 && g.i0 - k == g0.i0 - anfang &&
               u.i0 - k == u0.i0 - anfang;
    };
    Gleichlauf l;
    // The longest run of pairs that fit together.
    for (int anfang = 0; anfang < paare;) {
        int ende = anfang;
        while (ende < paare && passt(ende, anfang)) {
            ++ende;
        }
        if (ende - anfang > l.bis - l.von) {
            l.von = anfang;
            l.bis = ende;
        }
        anfang = ende > anfang ? ende : anfang + 1;
    }
    if (l.bis > l.von) {
        l.gerade = spalten[2 * l.von].i0 - l.von;
        l.ungerade = spalten[2 * l.von + 1].i0 - l.von;
    }
    for (int k = 0; k < paare; ++k) {
        l.gewichte[0][k] = spalten[2 * k].gegen;
        l.gewichte[1][k] = spalten[2 * k].f;
        l.gewichte[2][k] = spalten[2 * k + 1].gegen;
        l.gewichte[3][k] = spalten[2 * k + 1].f;
    }
    return l;
}

// Sensor row `n` blended horizontally onto the fine columns.
GLIMMWARTE_ZWEIFACH
void verbreitern(const float* n, const std::array<Stuetze, feinBreite>& spalten, const Gleichlauf& lauf,
                 float* __restrict h) {
    for (int x = 0; x < 2 * lauf.von; ++x) {
        h[x] = n[spalten[x].i0] * spalten[x].gegen + n[spalten[x].i1] * spalten[x].f;
    }
    // Inside the run the samples of the even and of the odd columns are neighbours in the sensor
    // row: plain loads instead of one lookup per pixel, the same products and sums.
    const int g = lauf.gerade;
    const int u = lauf.ungerade;
    for (int k = lauf.von; k < lauf.bis; ++k) {
        h[2 * k] = n[g + k] * lauf.gewichte[0][k] + n[g + k + 1] * lauf.gewichte[1][k];
        h[2 * k + 1] = n[u + k] * lauf.gewichte[2][k] + n[u + k + 1] * lauf.gewichte[3][k];
    }
    for (int x = 2 * lauf.bis; x < feinBreite; ++x) {
        h[x] = n[spalten[x].i0] * spalten[x].gegen + n[spalten[x].i1] * spalten[x].f;
    }
}

struct Mischung {
    bool erstes;
    float anteil;
    float sprung;
};

// One fine row: the vertical blend of the widened rows `h0` and `h1`, taken as it is into the
// first frame's stack and followed otherwise.
GLIMMWARTE_ZWEIFACH
void mischen(const float* h0, const float* h1, Stuetze st, Mischung m, float* __restrict z) {
    if (m.erstes) {
        for (int x = 0; x < feinBreite; ++x) {
            z[x] = h0[x] * st.gegen + h1[x] * st.f;
        }
    } else {
        for (int x = 0; x < feinBreite; ++x) {
            z[x] = nachfuehren(z[x], h0[x] * st.gegen + h1[x] * st.f, m.anteil, m.sprung);
        }
    }
}

// The fine rows `oben` and the one below it as one sensor row: the mean of each 2 × 2 block.
GLIMMWARTE_ZWEIFACH
void reduzieren(const float* oben, float* __restrict z) {
    const float* unten = oben + feinBreite;
    for (int x = 0; x < sensorBreite; ++x) {
        z[x] = (oben[2 * x] + oben[2 * x + 1] + unten[2 * x] + unten[2 * x + 1]) * 0.25f;
    }
}

} // namespace

float parabelVersatz(float u, float c, float w) {
    const float k = u - 2.0f * c + w;
    if (!(k > 0.0f)) {
        return 0.0f;
    }
    const float versatz = (u - w) * 0.5f / k;
    if (versatz < -0.5f) {
        return -0.5f;
    }
    if (versatz > 0.5f) {
        return 0.5f;
    }
    return versatz;
}

Stapler::Messung Stapler::verschiebung(std::span<const float> neu, std::span<const float> bezug, int suche) {
    pruefen(neu, "verschiebung: neu zu klein");
    pruefen(bezug, "verschiebung: bezug zu klein");
    const int s = suche > 0 ? suche : 0;
    const int seite = 2 * s + 1;
    std::vector<float> kosten(static_cast<std::size_t>(seite) * static_cast<std::size_t>(seite));

    sadSummen(neu.data(), bezug.data(), s, kosten.data());

    std::size_t beste = 0;
    for (std::size_t i = 1; i < kosten.size(); ++i) {
        if (kosten[i] < kosten[beste]) {
            beste = i;
        }
    }
    const float still = kosten[static_cast<std::size_t>(s * seite + s)];
    const float bestKosten = kosten[beste];
    // Where every cost is 0, the first of the scan would otherwise win.
    if (!(bestKosten <= 0.97f * still && bestKosten < still)) {
        return {0.0f, 0.0f, still};
    }
    const int cx = static_cast<int>(beste) % seite;
    const int cy = static_cast<int>(beste) / seite;
    const auto k = [&](int zeile, int spalte) {
        return kosten[static_cast<std::size_t>(zeile * seite + spalte)];
    };
    float dx = static_cast<float>(cx - s);
    float dy = static_cast<float>(cy - s);
    // An axis on the edge of the window has only one neighbour and keeps its whole value.
    if (0 < cx && cx < 2 * s) {
        dx = dx + parabelVersatz(k(cy, cx - 1), k(cy, cx), k(cy, cx + 1));
    }
    if (0 < cy && cy < 2 * s) {
        dy = dy + parabelVersatz(k(cy - 1, cx), k(cy, cx), k(cy + 1, cx));
    }
    return {dx, dy, bestKosten};
}

std::optional<std::vector<float>> Stapler::bezug() const {
    if (!_stapel || _stapel->empty()) {
        return std::nullopt;
    }
    return _reduziert;
}

void Stapler::zuruecksetzen() {
    _stapel.reset();
    _bilder = 0;
}

const std::vector<float>& Stapler::hinzu(std::span<const float> neu) {
    pruefen(neu, "hinzu: Bild zu klein");
    const bool erstes = !_stapel || _stapel->empty();
    Versatz v;
    if (!erstes) {
        const Messung m = verschiebung(neu, _reduziert, 3);
        v = {m.dx, m.dy};
    }
    _letzteVerschiebung = v;
    if (erstes) {
        _stapel.emplace(static_cast<std::size_t>(feinBreite) * feinHoehe, 0.0f);
        _reduziert.resize(sensorPixel);
    }

    // The sampling point of a fine pixel depends on its column and its row separately, so the
    // weights are worked out once per column and row, and the horizontal blend of each sensor
    // row once for all fine rows that use it. Each value is the same product and sum as the
    // blend written out per pixel.
    std::array<Stuetze, feinBreite> spalten;
    for (int x = 0; x < feinBreite; ++x) {
        spalten[x] = stuetze(x, v.dx, sensorBreite - 1);
    }
    const Gleichlauf lauf = gleichlauf(spalten);
    // The fine rows go down the sensor rows in order and each blends two neighbours (or one row
    // twice at the edge): two widened rows, one for even and one for odd sensor rows, are all
    // that is ever needed, and they stay in the nearest cache.
    _zeilen.resize(2 * static_cast<std::size_t>(feinBreite));
    std::array<int, 2> verbreitert = {-1, -1};
    const auto verbreiterteZeile = [&](int zeile) {
        float* h = _zeilen.data() + static_cast<std::size_t>(zeile % 2) * feinBreite;
        if (verbreitert[zeile % 2] != zeile) {
            verbreitern(neu.data() + zeile * sensorBreite, spalten, lauf, h);
            verbreitert[zeile % 2] = zeile;
        }
        return h;
    };

    // Each pair of fine rows is reduced while it is at hand: the next frame registers against
    // that reduction, and `bezug` hands it out.
    float* stapel = _stapel->data();
    const Mischung mischung{erstes, _anteil, _sprung};
    for (int y = 0; y < feinHoehe; ++y) {
        const Stuetze st = stuetze(y, v.dy, sensorHoehe - 1);
        const float* h0 = verbreiterteZeile(st.i0);
        const float* h1 = verbreiterteZeile(st.i1);
        mischen(h0, h1, st, mischung, stapel + static_cast<std::size_t>(y) * feinBreite);
        if (y % 2 == 1) {
            reduzieren(stapel + static_cast<std::size_t>(y - 1) * feinBreite,
                       _reduziert.data() + static_cast<std::size_t>(y / 2) * sensorBreite);
        }
    }
    ++_bilder;
    return *_stapel;
}

} // namespace glimmwarte
