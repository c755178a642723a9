#pragma once

#include <utility>
#include <variant>

namespace glimmwarte {

/// A value or the error that kept it from being made. Used at the file and encoder boundaries,
/// where a failure is an ordinary outcome and carries its own description.
template <typename T, typename F> class Ergebnis {
public:
    Ergebnis(T wert) : _inhalt(std::in_place_index<0>, std::move(wert)) {}
    Ergebnis(F fehler) : _inhalt(std::in_place_index<1>, std::move(fehler)) {}

    bool ok() const { return _inhalt.index() == 0; }
    explicit operator bool() const { return ok(); }
    /// Only when `ok()`.
    T& wert() { return std::get<0>(_inhalt); }
    const T& wert() const { return std::get<0>(_inhalt); }
    /// Only when not `ok()`.
    const F& fehler() const { return std::get<1>(_inhalt); }

private:
    std::variant<T, F> _inhalt;
};

} // namespace glimmwarte
