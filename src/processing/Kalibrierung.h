#pragma once

#include "frames/Punkt.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace glimmwarte {

/// A reference the user measured: where it lies in the camera's picture, the sensor value there
/// (the mean of the 5 × 5 pixels around it) and its temperature as the user gave it.
struct Bezugspunkt {
    Punkt ort;
    double roh = 0;
    double grad = 0;
    friend bool operator==(const Bezugspunkt&, const Bezugspunkt&) = default;
};

/// The user's own mapping of sensor values to °C, T = a·v + b, and what it rests on. The camera
/// does not document its values, so nothing else turns them into degrees.
struct Kalibrierung {
    double a = 0;
    double b = 0;
    std::vector<Bezugspunkt> punkte;
    /// The largest |a·v + b − T| over the points, in K.
    double groessteAbweichung = 0;
    /// The point whose area stays in the scene and holds the offset against drift, if one does.
    std::optional<std::size_t> bezugsflaeche;

    double grad(double roh) const { return a * roh + b; }
    /// A difference of sensor values as a difference of temperature.
    double kelvin(double differenz) const { return a * differenz; }
    /// `wert` in °C, or in K when it is a difference.
    double temperatur(double wert, bool differenz) const { return differenz ? kelvin(wert) : grad(wert); }
    friend bool operator==(const Kalibrierung&, const Kalibrierung&) = default;
};

/// Why a calibration was refused; nothing is kept then.
enum class Ablehnung {
    keinPunkt,
    /// One point alone fixes only the offset, and there is no slope from before.
    einPunktOhneSteigung,
    gradUngueltig,
    /// The points' sensor values lie within `mindestSpreizung` steps of each other.
    zuEng,
    /// A warmer reference must read higher.
    steigungNichtPositiv,
};

/// Sensor steps the points must spread over, so that the slope is not made of noise.
inline constexpr double mindestSpreizung = 20;

/// Two or more points: the least-squares line through them. One point with the slope of an
/// earlier calibration: only the offset. Refused: no point, one point without a slope, a
/// temperature that is not a finite number, points closer than `mindestSpreizung`, a slope ≤ 0.
std::variant<Kalibrierung, Ablehnung> kalibrieren(std::span<const Bezugspunkt> punkte,
                                                  std::optional<double> alteSteigung = std::nullopt);

/// The refusal as the user reads it, in German.
std::string ablehnungsText(Ablehnung grund);

/// The mean sensor value of the 5 × 5 pixels around `p` in a `breite` × `hoehe` picture, as far
/// as they lie inside it; nothing when `p` itself lies outside.
std::optional<double> rohMittel(std::span<const std::uint16_t> werte, int breite, int hoehe, Punkt p);

} // namespace glimmwarte
