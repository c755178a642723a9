#include "ui/Vergroesserung.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <climits>
#include <cmath>
#include <cstring>

#include <immintrin.h>

namespace glimmwarte {

namespace {

/// Bits of one coordinate in a pixel of the probe: x in the low twelve, y in the next twelve.
constexpr int stellen = 12;
constexpr QRgb maske = (1U << stellen) - 1;
/// An untouched pixel of the probe's target; no position gives it while both sizes stay below.
constexpr QRgb unberuehrt = 0xFFFFFFFFU;
constexpr int groessteQuelle = (1 << stellen) - 1;
constexpr double groessteFlaeche = 16384;

bool achterErlaubt = true;

/// Eight device pixels from a permutation of the eight source pixels from each group's first.
__attribute__((target("avx2"))) void achterSpreizen(const QRgb* ein, QRgb* aus, const int* anfang,
                                                    const std::int32_t* spalten, std::size_t gruppen) {
    // Opaque, as the painter makes an RGB32 pixel on a picture with alpha.
    const __m256i deckend = _mm256_set1_epi32(static_cast<int>(0xFF000000U));
    for (std::size_t g = 0; g < gruppen; ++g) {
        const __m256i quelle = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ein + anfang[g]));
        const __m256i wahl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(spalten + 8 * g));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(aus + 8 * g),
                            _mm256_or_si256(_mm256_permutevar8x32_epi32(quelle, wahl), deckend));
    }
}

/// A spread row copied into a row that repeats it, past the cache.
void zeileStroemen(const QRgb* zeile, QRgb* aus, std::size_t breite) {
    std::size_t x = 0;
#if defined(__SSE2__)
    for (; x < breite && (reinterpret_cast<std::uintptr_t>(aus + x) & 15U) != 0; ++x) {
        aus[x] = zeile[x];
    }
    for (; x + 4 <= breite; x += 4) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(aus + x),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(zeile + x)));
    }
#endif
    std::copy(zeile + x, zeile + breite, aus + x);
}

} // namespace

void Vergroesserung::achterErlauben(bool erlaubt) {
    achterErlaubt = erlaubt;
}

bool Vergroesserung::achterMoeglich() {
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return avx2 && achterErlaubt;
}

void Vergroesserung::ausmessen(const Geometrie& g) {
    _geometrie = g;
    _spalten.clear();
    _zeilen.clear();
    _laeufe.clear();
    _achterAnfang.clear();
    _achterSpalten.clear();
    _gross = QImage();
    _grossAus = 0;
    const QRectF geraet = g.geraet.mapRect(g.ziel);
    if (g.geraet.type() > QTransform::TxScale || g.geraet.m11() <= 0 || g.geraet.m22() <= 0 ||
        geraet.left() < 0 || geraet.top() < 0 || geraet.right() > groessteFlaeche ||
        geraet.bottom() > groessteFlaeche || g.quelle.isEmpty() || g.quelle.width() >= groessteQuelle ||
        g.quelle.height() >= groessteQuelle) {
        return;
    }
    QImage quelle(g.quelle, QImage::Format_RGB32);
    for (int y = 0; y < quelle.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(quelle.scanLine(y));
        for (int x = 0; x < quelle.width(); ++x) {
            zeile[x] = 0xFF000000U | (static_cast<QRgb>(y) << stellen) | static_cast<QRgb>(x);
        }
    }
    // The whole device up to the picture's far corner: the same transform, so the same rounding.
    QImage probe(static_cast<int>(std::ceil(geraet.right())) + 2,
                 static_cast<int>(std::ceil(geraet.bottom())) + 2, QImage::Format_RGB32);
    probe.fill(unberuehrt);
    {
        QPainter maler(&probe);
        maler.setRenderHints(g.hinweise);
        maler.setWorldTransform(g.geraet);
        maler.drawImage(g.ziel, quelle);
    }

    int links = INT_MAX;
    int oben = INT_MAX;
    int rechts = -1;
    int unten = -1;
    // The painter draws nothing more than a pixel before the rectangle's rounded corner.
    const int vonX = std::max(0, static_cast<int>(std::floor(geraet.left())) - 2);
    const int vonY = std::max(0, static_cast<int>(std::floor(geraet.top())) - 2);
    for (int y = vonY; y < probe.height(); ++y) {
        const auto* zeile = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        for (int x = vonX; x < probe.width(); ++x) {
            if (zeile[x] != unberuehrt) {
                links = std::min(links, x);
                rechts = std::max(rechts, x);
                oben = std::min(oben, y);
                unten = std::max(unten, y);
            }
        }
    }
    if (rechts < 0) {
        return;
    }
    std::vector<int> spalten(static_cast<std::size_t>(rechts - links + 1));
    std::vector<int> zeilen(static_cast<std::size_t>(unten - oben + 1));
    const auto* erste = reinterpret_cast<const QRgb*>(probe.constScanLine(oben));
    for (std::size_t x = 0; x < spalten.size(); ++x) {
        spalten[x] = static_cast<int>(erste[links + static_cast<int>(x)] & maske);
    }
    for (std::size_t y = 0; y < zeilen.size(); ++y) {
        const auto* zeile = reinterpret_cast<const QRgb*>(probe.constScanLine(oben + static_cast<int>(y)));
        zeilen[y] = static_cast<int>((zeile[links] >> stellen) & maske);
    }
    // Every pixel of the box covered, each with its row's and its column's source pixel.
    for (std::size_t y = 0; y < zeilen.size(); ++y) {
        const auto* zeile =
            reinterpret_cast<const QRgb*>(probe.constScanLine(oben + static_cast<int>(y))) + links;
        const QRgb zeilenTeil = 0xFF000000U | (static_cast<QRgb>(zeilen[y]) << stellen);
        for (std::size_t x = 0; x < spalten.size(); ++x) {
            if (zeile[x] != (zeilenTeil | static_cast<QRgb>(spalten[x]))) {
                return;
            }
        }
    }
    _ursprung = {links, oben};
    for (const int spalte : spalten) {
        if (_laeufe.empty() || _laeufe.back().quelle != spalte) {
            _laeufe.push_back({spalte, 0});
        }
        ++_laeufe.back().anzahl;
    }
    // Each group reads eight source pixels from its first; near the row's end that start moves
    // back, so that the read stays inside the row.
    const int quellBreite = g.quelle.width();
    bool zuAcht = quellBreite >= 8;
    for (std::size_t x = 0; zuAcht && x + 8 <= spalten.size(); x += 8) {
        const int anfang = std::min(spalten[x], quellBreite - 8);
        _achterAnfang.push_back(anfang);
        for (std::size_t i = x; i < x + 8; ++i) {
            zuAcht = zuAcht && spalten[i] - anfang < 8;
            _achterSpalten.push_back(spalten[i] - anfang);
        }
    }
    if (!zuAcht) {
        _achterAnfang.clear();
        _achterSpalten.clear();
    }
    _quellZeilen = 0;
    for (std::size_t y = 0; y < zeilen.size(); ++y) {
        _quellZeilen += y == 0 || zeilen[y] != zeilen[y - 1] ? 1 : 0;
    }
    _spalten = std::move(spalten);
    _zeilen = std::move(zeilen);
}

void Vergroesserung::zeileSpreizen(const QRgb* ein, QRgb* aus) const {
    if (!_achterAnfang.empty() && achterMoeglich()) {
        achterSpreizen(ein, aus, _achterAnfang.data(), _achterSpalten.data(), _achterAnfang.size());
        for (auto x = _achterSpalten.size(); x < _spalten.size(); ++x) {
            aus[x] = ein[_spalten[x]] | 0xFF000000U;
        }
        return;
    }
    // Each run is written four pixels at a time, the last four reaching into the next run,
    // which overwrites them; only the row's end is written pixel by pixel.
    const int breite = static_cast<int>(_spalten.size());
    int x = 0;
    for (const Lauf& lauf : _laeufe) {
        // Opaque, as the painter makes an RGB32 pixel on a picture with alpha.
        const QRgb farbe = ein[lauf.quelle] | 0xFF000000U;
        const QRgb vier[4] = {farbe, farbe, farbe, farbe};
        const int ende = x + lauf.anzahl;
        for (; x < ende && x + 4 <= breite; x += 4) {
            std::memcpy(aus + x, vier, sizeof vier);
        }
        for (; x < ende; ++x) {
            aus[x] = farbe;
        }
        x = ende;
    }
}

void Vergroesserung::spreizen(const QImage& bild, uchar* ziel, qsizetype zeilenAbstand, bool stroemen) const {
    const std::size_t breite = _spalten.size();
    const QRgb* gespreizt = nullptr;
    for (std::size_t y = 0; y < _zeilen.size(); ++y) {
        auto* aus = reinterpret_cast<QRgb*>(ziel + static_cast<qsizetype>(y) * zeilenAbstand);
        if (y > 0 && _zeilen[y] == _zeilen[y - 1]) {
            if (stroemen) {
                zeileStroemen(gespreizt, aus, breite);
            } else {
                std::memcpy(aus, gespreizt, breite * sizeof(QRgb));
            }
        } else {
            zeileSpreizen(reinterpret_cast<const QRgb*>(bild.constScanLine(_zeilen[y])), aus);
            gespreizt = aus;
        }
    }
#if defined(__SSE2__)
    if (stroemen) {
        _mm_sfence();
    }
#endif
}

uchar* Vergroesserung::geraetePixel(QPainter& p) const {
    // Straight into the picture the painter paints on, where it is a plain RGB32 picture and
    // nothing clips the covered pixels: that spares the copy of a whole enlarged picture.
    QPaintEngine* maschine = p.paintEngine();
    if (maschine == nullptr || maschine->type() != QPaintEngine::Raster || p.hasClipping()) {
        return nullptr;
    }
    auto* geraet = dynamic_cast<QImage*>(maschine->paintDevice());
    const QRect bedeckt(_ursprung,
                        QSize(static_cast<int>(_spalten.size()), static_cast<int>(_zeilen.size())));
    if (geraet == nullptr ||
        (geraet->format() != QImage::Format_RGB32 &&
         geraet->format() != QImage::Format_ARGB32_Premultiplied) ||
        !geraet->rect().contains(bedeckt)) {
        return nullptr;
    }
    const QRegion klammer = maschine->systemClip();
    if (!klammer.isEmpty() && !QRegion(bedeckt).subtracted(klammer).isEmpty()) {
        return nullptr;
    }
    // Not bits(): the painter took the picture's memory when it began, and it must stay that one.
    return const_cast<uchar*>(geraet->constScanLine(_ursprung.y())) + _ursprung.x() * qsizetype(sizeof(QRgb));
}

void Vergroesserung::malen(QPainter& p, const QRect& flaeche, const QRectF& ziel, const QImage& bild) {
    _zuletztGespreizt = false;
    if (bild.isNull()) {
        p.fillRect(flaeche, Qt::black);
        return;
    }
    // Black only around the picture. The picture is opaque and covers every pixel that lies
    // wholly inside its rectangle, whichever way its edges are rounded; the pixels on its edges
    // get black first, as under a black page.
    const QRect innen(
        QPoint(static_cast<int>(std::ceil(ziel.left())), static_cast<int>(std::ceil(ziel.top()))),
        QPoint(static_cast<int>(std::floor(ziel.right())) - 1,
               static_cast<int>(std::floor(ziel.bottom())) - 1));
    for (const QRect& rand : QRegion(flaeche).subtracted(innen)) {
        p.fillRect(rand, Qt::black);
    }

    const Geometrie g{p.deviceTransform(), p.renderHints(), ziel, bild.size()};
    // A geometry is measured once it holds for a second paint: a growing picture or a window
    // being resized would pay for a probe at every paint.
    if (!_geometrie || *_geometrie != g) {
        if (_kandidat != g) {
            _kandidat = g;
            p.drawImage(ziel, bild);
            return;
        }
        ausmessen(g);
    }
    // The probe stands for what the painter does only in the state it was drawn in.
    const bool gleichwertig = !_spalten.empty() && bild.format() == QImage::Format_RGB32 &&
                              !p.testRenderHint(QPainter::SmoothPixmapTransform) && p.opacity() == 1.0 &&
                              p.compositionMode() == QPainter::CompositionMode_SourceOver &&
                              p.worldTransform().isIdentity();
    if (!gleichwertig) {
        p.drawImage(ziel, bild);
        return;
    }
    if (uchar* pixel = geraetePixel(p)) {
        // The display reads the device's pixels between two paints, so they are not in this
        // thread's cache, and a plain store first fetches each line it writes. Measured in the
        // window, streaming the copies pays where a spread row fills three device rows or more
        // (the camera's picture in a large window); for the two or three of the stacked picture,
        // plain copies cost less.
        spreizen(bild, pixel, static_cast<const QImage*>(p.paintEngine()->paintDevice())->bytesPerLine(),
                 _zeilen.size() >= 3 * _quellZeilen);
        _zuletztGespreizt = true;
        return;
    }
    if (_grossAus != bild.cacheKey()) {
        if (_gross.size() != QSize(static_cast<int>(_spalten.size()), static_cast<int>(_zeilen.size()))) {
            _gross = QImage(static_cast<int>(_spalten.size()), static_cast<int>(_zeilen.size()),
                            QImage::Format_RGB32);
        }
        spreizen(bild, _gross.bits(), _gross.bytesPerLine(), false);
        _grossAus = bild.cacheKey();
    }
    // One device pixel to one: the world undoes the device's scale. Where that does not come out
    // exactly, the painter enlarges as usual.
    const QTransform& b = g.geraet;
    p.save();
    p.setWorldTransform(QTransform(1 / b.m11(), 0, 0, 1 / b.m22(), (_ursprung.x() - b.dx()) / b.m11(),
                                   (_ursprung.y() - b.dy()) / b.m22()));
    const QTransform d = p.deviceTransform();
    if (d.m11() == 1.0 && d.m22() == 1.0 && d.m12() == 0.0 && d.m21() == 0.0 && d.m13() == 0.0 &&
        d.m23() == 0.0 && d.dx() == _ursprung.x() && d.dy() == _ursprung.y()) {
        p.drawImage(QPointF(0, 0), _gross);
        _zuletztGespreizt = true;
    }
    p.restore();
    if (!_zuletztGespreizt) {
        p.drawImage(ziel, bild);
    }
}

} // namespace glimmwarte
