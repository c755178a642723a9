#pragma once

#include <string>

namespace glimmwarte {

/// What a source is doing. `datei` carries the recording's file name; the other five carry
/// nothing and keep the order of `Art`. Two states are equal when they are the same case and,
/// for `datei`, name the same file.
class QuellenZustand {
public:
    enum class Art { datei, sucht, keineKamera, keineFreigabe, kameraOhneModus, laeuft };

    static QuellenZustand datei(std::string dateiname) { return {Art::datei, std::move(dateiname)}; }
    static QuellenZustand sucht() { return {Art::sucht, {}}; }
    static QuellenZustand keineKamera() { return {Art::keineKamera, {}}; }
    static QuellenZustand keineFreigabe() { return {Art::keineFreigabe, {}}; }
    static QuellenZustand kameraOhneModus() { return {Art::kameraOhneModus, {}}; }
    static QuellenZustand laeuft() { return {Art::laeuft, {}}; }

    /// `sucht`, the state before any source reported.
    QuellenZustand() : QuellenZustand(Art::sucht, {}) {}

    Art art() const { return _art; }
    /// The file name of a `datei` state; empty for the others.
    const std::string& dateiname() const { return _dateiname; }

    bool operator==(const QuellenZustand&) const = default;

private:
    QuellenZustand(Art art, std::string dateiname) : _art(art), _dateiname(std::move(dateiname)) {}

    Art _art;
    std::string _dateiname;
};

} // namespace glimmwarte
