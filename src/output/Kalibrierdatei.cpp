/*
 * Turns a calibration into JSON and back. Writing goes through one object builder, which the
 * photo's side file uses too, so both carry the same fields. Reading trusts no field: it checks
 * syntax, version, coefficients, points and reference index in that order and returns the first
 * failure as a sentence. A calibration is handed out only after every check has passed, never half
 * filled.
 */
#include "output/Kalibrierdatei.h"

#include "frames/HikBild.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace glimmwarte::Kalibrierdatei {

namespace {

bool zahl(const QJsonObject& o, const char* name, double& wert) {
    const QJsonValue v = o.value(QLatin1String(name));
    wert = v.toDouble();
    return v.isDouble() && std::isfinite(wert);
}

// JSON numbers arrive as doubles: 3.0 passes, 3.5 does not. The bound of 1e9 keeps the cast to an
// integer well defined. On failure `wert` stays as it was.
bool ganz(const QJsonObject& o, const char* name, std::int64_t& wert) {
    double d = 0;
    if (!zahl(o, name, d) || d != std::floor(d) || std::abs(d) > 1e9) {
        return false;
    }
    wert = static_cast<std::int64_t>(d);
    return true;
}

} // namespace

QJsonObject alsJson(const Kalibrierung& k) {
    QJsonArray punkte;
    for (const Bezugspunkt& p : k.punkte) {
        punkte.append(QJsonObject{{"x", static_cast<qint64>(p.ort.x)},
                                  {"y", static_cast<qint64>(p.ort.y)},
                                  {"roh", p.roh},
                                  {"grad", p.grad}});
    }
    return {{"version", version},
            {"a", k.a},
            {"b", k.b},
            {"groessteAbweichung", k.groessteAbweichung},
            {"punkte", punkte},
            {"bezugsflaeche", k.bezugsflaeche ? QJsonValue(static_cast<qint64>(*k.bezugsflaeche))
                                              : QJsonValue(QJsonValue::Null)}};
}

QByteArray bytes(const Kalibrierung& k) {
    return QJsonDocument(alsJson(k)).toJson(QJsonDocument::Indented);
}

Ergebnis<Kalibrierung, std::string> lesen(const QByteArray& inhalt) {
    QJsonParseError fehler{};
    const QJsonDocument doc = QJsonDocument::fromJson(inhalt, &fehler);
    if (fehler.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::string("Die Kalibrierdatei ist kein JSON-Objekt.");
    }
    const QJsonObject o = doc.object();
    // A missing or non-integer version becomes -1, which never equals `version`.
    if (o.value("version").toInt(-1) != version) {
        return "Die Kalibrierdatei hat eine unbekannte Version (erwartet " + std::to_string(version) + ").";
    }
    Kalibrierung k;
    if (!zahl(o, "a", k.a) || !zahl(o, "b", k.b) || !zahl(o, "groessteAbweichung", k.groessteAbweichung) ||
        !(k.a > 0) || !o.value("punkte").isArray()) {
        return std::string("Die Kalibrierdatei ist unvollständig: a, b und groessteAbweichung müssen Zahlen "
                           "sein, a größer als 0, und punkte eine Liste.");
    }
    // An element that is no object turns into an empty one and fails at its first field. An empty
    // list passes.
    for (const QJsonValue& v : o.value("punkte").toArray()) {
        Bezugspunkt p;
        const QJsonObject po = v.toObject();
        if (!ganz(po, "x", p.ort.x) || !ganz(po, "y", p.ort.y) || !zahl(po, "roh", p.roh) ||
            !zahl(po, "grad", p.grad)) {
            return std::string("Ein Bezugspunkt der Kalibrierdatei ist unvollständig (x, y, roh, grad).");
        }
        if (p.ort.x < 0 || p.ort.x >= HikBild::breite || p.ort.y < 0 || p.ort.y >= HikBild::hoehe) {
            return std::string("Ein Bezugspunkt der Kalibrierdatei liegt außerhalb des Sensorbildes (x 0 bis "
                               "255, y 0 bis 191).");
        }
        k.punkte.push_back(p);
    }
    // Null and a missing key both mean that no point holds the offset. This has to follow the
    // loop, since the index is checked against the points read: with three points 2 is accepted, 3
    // is not.
    if (const QJsonValue f = o.value("bezugsflaeche"); !f.isNull() && !f.isUndefined()) {
        std::int64_t i = -1;
        if (!ganz(o, "bezugsflaeche", i) || i < 0 || static_cast<std::size_t>(i) >= k.punkte.size()) {
            return std::string("Die Bezugsfläche der Kalibrierdatei ist keiner ihrer Bezugspunkte.");
        }
        k.bezugsflaeche = static_cast<std::size_t>(i);
    }
    return k;
}

} // namespace glimmwarte::Kalibrierdatei
