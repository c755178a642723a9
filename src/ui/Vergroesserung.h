#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <vector>

namespace glimmwarte {

/// The picture enlarged without smoothing, pixel for pixel as `QPainter::drawImage` enlarges it,
/// but cheaper: the painter looks up every device pixel's source pixel anew, although each source
/// row repeats over several device rows. Which source pixel lands on which device pixel is asked
/// of the painter itself, once per geometry, by drawing a picture that holds each pixel's
/// position; then each source row is spread once and copied for the rows that repeat it, straight
/// into the device's pixels where it is a plain picture, or into a kept one copied onto it. Where the
/// painter's mapping is not one row table and one column table (a turn, a smoothed picture), it draws as the
/// painter does.
class Vergroesserung {
public:
    /// What `p.fillRect(flaeche, Qt::black)` and then `p.drawImage(ziel, bild)` draw with the
    /// painter's state, for an opaque RGB32 picture (or none) inside `flaeche`.
    void malen(QPainter& p, const QRect& flaeche, const QRectF& ziel, const QImage& bild);

    /// Whether the last paint went the cheaper way, not through the painter's own enlarging.
    bool zuletztGespreizt() const { return _zuletztGespreizt; }

    /// Whether rows are spread eight pixels at once where the processor can (by default); off, so
    /// that tests see the other way give the same pixels too.
    static void achterErlauben(bool erlaubt);
    /// Whether this processor spreads eight pixels at once, and it is allowed.
    static bool achterMoeglich();
    /// Whether the last paint spread its rows eight pixels at once.
    bool zuletztZuAcht() const { return _zuletztGespreizt && !_achterAnfang.empty() && achterMoeglich(); }

private:
    struct Geometrie {
        QTransform geraet;
        QPainter::RenderHints hinweise;
        QRectF ziel;
        QSize quelle;
        bool operator==(const Geometrie&) const = default;
    };

    void ausmessen(const Geometrie& g);
    /// Writes the enlarged picture's rows, `zeilenAbstand` bytes apart, from its first pixel on.
    /// `stroemen`: the copies of a spread row go past the cache.
    void spreizen(const QImage& bild, uchar* ziel, qsizetype zeilenAbstand, bool stroemen) const;
    /// One source row spread into `aus`, which has room for the covered width.
    void zeileSpreizen(const QRgb* ein, QRgb* aus) const;
    /// The covered pixels' first one in the painter's own picture, when it may be written directly.
    uchar* geraetePixel(QPainter& p) const;

    std::optional<Geometrie> _geometrie;
    std::optional<Geometrie> _kandidat;
    /// Device pixel of the tables' first column and row; the tables give the source column of each
    /// covered device column and the source row of each covered device row. Empty: not separable.
    QPoint _ursprung;
    std::vector<int> _spalten;
    std::vector<int> _zeilen;
    /// How many distinct source rows the row table holds.
    std::size_t _quellZeilen = 0;
    /// The column table as runs of one source column, which a row is spread by.
    struct Lauf {
        int quelle;
        int anzahl;
    };
    std::vector<Lauf> _laeufe;
    /// The column table in groups of eight device pixels, for processors that permute eight
    /// pixels at once: each group's first source column, and its eight columns counted from there.
    /// Empty where a group spans more than eight source columns (a shrunk picture).
    std::vector<int> _achterAnfang;
    std::vector<std::int32_t> _achterSpalten;

    QImage _gross;
    qint64 _grossAus = 0;
    bool _zuletztGespreizt = false;
};

} // namespace glimmwarte
