#include "ui/Ueberlagerung.h"

#include "ui/Farben.h"
#include "ui/Textsatz.h"

#include <QList>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <deque>
#include <utility>

namespace glimmwarte {

namespace {

/// The halo is this much wider than the stroke it lies under.
constexpr double schattenZugabe = 1.5;

/// `striche` are dash and gap lengths in pixels; Qt counts them in pen widths.
QPen stift(const QColor& farbe, double breite, const std::vector<double>& striche = {}) {
    QPen pen(farbe, breite, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (!striche.empty()) {
        QList<qreal> muster;
        for (const double s : striche) {
            muster.append(s / breite);
        }
        pen.setDashPattern(muster);
    }
    return pen;
}

/// The same path first in a wider dark pen, so that strokes stay visible on a bright picture.
void mitSchatten(QPainter& p, const QPainterPath& pfad, const QColor& farbe, double breite,
                 const std::vector<double>& striche = {}) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.strokePath(pfad, stift(Farben::schatten, breite + schattenZugabe, striche));
    p.strokePath(pfad, stift(farbe, breite, striche));
}

/// What a stroke of `breite` with its halo covers, with room for antialiasing and miter corners.
QRectF strichUmriss(const QPainterPath& pfad, double breite) {
    const double rand = breite + schattenZugabe + 2;
    return pfad.boundingRect().adjusted(-rand, -rand, rand, rand);
}

/// The caption laid out for `schrift`. A marker that moves is drawn anew, mostly with a caption
/// it had a moment ago: the last few stay laid out, so that only a new one is shaped.
Textsatz& gesetzt(const QString& text, const QFont& schrift) {
    // Never destroyed: fonts and their layouts may not outlive the application object.
    static auto& zuletzt = *new std::deque<Textsatz>;
    const auto da = std::find_if(zuletzt.begin(), zuletzt.end(), [&](const Textsatz& t) {
        return t.text() == text && t.schrift() == schrift;
    });
    if (da != zuletzt.end()) {
        return *da;
    }
    if (zuletzt.size() == 8) {
        zuletzt.pop_back();
    }
    zuletzt.emplace_front(text, schrift);
    zuletzt.front().umbrechen(Textsatz::unbegrenzt);
    return zuletzt.front();
}

void pille(QPainter& p, const Ueberlagerung::Pille& pl) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QPainterPath grund;
    grund.addRoundedRect(pl.rechteck, 4, 4);
    p.fillPath(grund, Farben::grund);
    p.setFont(Ueberlagerung::pillenSchrift());
    p.setPen(pl.farbe);
    // The painter's font, as drawText would take it: resolved for the device drawn on.
    gesetzt(pl.text, p.font()).zeichnen(p, pl.rechteck, Qt::AlignCenter);
}

QRectF pillenUmriss(const Ueberlagerung::Pille& pl) {
    return pl.rechteck.adjusted(-2, -2, 2, 2);
}

} // namespace

QFont Ueberlagerung::pillenSchrift() {
    QFont schrift;
    schrift.setPixelSize(13);
    schrift.setBold(true);
    return schrift;
}

std::vector<Ueberlagerung::Teil> Ueberlagerung::teile() const {
    std::vector<Teil> t;
    if (linie) {
        t.push_back({Teil::Art::linie, strichUmriss(*linie, 2), [this](QPainter& p) {
                         mitSchatten(p, *linie, Farben::gelb, 2, {6, 3});
                     }});
    }
    for (const auto& [art, m] : {std::pair(Teil::Art::warm, &warm), std::pair(Teil::Art::kalt, &kalt)}) {
        if (*m) {
            const Marke& marke = **m;
            t.push_back(
                {art, strichUmriss(marke.ring, 2).united(pillenUmriss(marke.etikett)), [&marke](QPainter& p) {
                     mitSchatten(p, marke.ring, marke.etikett.farbe, 2);
                     pille(p, marke.etikett);
                 }});
        }
    }
    if (kreuz) {
        t.push_back({Teil::Art::kreuz, strichUmriss(*kreuz, 1.5),
                     [this](QPainter& p) { mitSchatten(p, *kreuz, Qt::white, 1.5); }});
    }
    if (hinweis) {
        t.push_back(
            {Teil::Art::hinweis, pillenUmriss(*hinweis), [this](QPainter& p) { pille(p, *hinweis); }});
    }
    return t;
}

bool Ueberlagerung::gleicherTeil(Teil::Art art, const Ueberlagerung& andere) const {
    switch (art) {
    case Teil::Art::linie:
        return linie == andere.linie;
    case Teil::Art::warm:
        return warm == andere.warm;
    case Teil::Art::kalt:
        return kalt == andere.kalt;
    case Teil::Art::kreuz:
        return kreuz == andere.kreuz;
    case Teil::Art::hinweis:
        return hinweis == andere.hinweis;
    }
    return false;
}

void Ueberlagerung::zeichnen(QPainter& p) const {
    p.save();
    for (const Teil& teil : teile()) {
        teil.zeichnen(p);
    }
    p.restore();
}

} // namespace glimmwarte
