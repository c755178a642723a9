#pragma once

#include "tools/Befehlstabelle.h"

#include <optional>
#include <string>
#include <string_view>

namespace glimmwarte {

/// The files made from a program's table at build time.
enum class Beigabe { handbuch, vervollstaendigung };

/// The hidden option that asks for a `Beigabe` ("--handbuchseite", "--bash-vervollstaendigung").
std::optional<Beigabe> beigabeArt(std::string_view wort);

/// The manual page, troff with the man macros, UTF-8.
std::string handbuchSeite(const Programmbeschreibung& programm);
/// A bash completion script for a program with verbs.
std::string bashVervollstaendigung(const Programmbeschreibung& programm);

/// Writes the `art` of `programm` to `pfad`; throws `Fehler` when it cannot.
void beigabeSchreiben(Beigabe art, const Programmbeschreibung& programm, const std::string& pfad);

} // namespace glimmwarte
