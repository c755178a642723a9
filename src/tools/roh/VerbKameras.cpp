// kameras [--json]: every video node, whether it can be used, and what to do when the thermal
// camera is missing or cannot be opened.
#include "sources/Kamerabericht.h"
#include "tools/Json.h"
#include "tools/roh/Verben.h"

#include <algorithm>
#include <iostream>

namespace glimmwarte {

namespace {

// A device without a mode gives nullptr, which the JSON branch turns into null and the table into
// a dash.
const char* modusName(const std::optional<std::uint32_t>& modus) {
    return modus ? Kamerabericht::modusName(*modus) : nullptr;
}

std::string janein(bool wert) {
    return wert ? "ja" : "nein";
}

// Pads to `breite` characters on screen; the German texts hold multi-byte characters.
std::string spalte(const std::string& text, std::size_t breite) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "Wärme" has 6 bytes but
    // counts as 5 characters, so a width of 10 adds 5 spaces.
    const auto zeichen = static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    // A text as wide as its column or wider still gets one space, so that neighbouring columns
    // never run together.
    return text + std::string(zeichen < breite ? breite - zeichen : 1, ' ');
}

} // namespace

int verbKameras(Argumente& argumente) {
    const bool alsJson = argumente.flag("--json");
    argumente.fertig();
    const auto berichte = Kamerabericht::erstellen(*systemGeraete());
    // Decides the exit code in both output forms: 0 when at least one device is usable, otherwise
    // 1, also for an empty list.
    const bool bereit =
        std::any_of(berichte.begin(), berichte.end(), [](const auto& b) { return b.brauchbar(); });

    if (alsJson) {
        for (const auto& b : berichte) {
            const char* modus = modusName(b.modus);
            jsonZeile(Json{
                {"knoten", b.knoten.knoten},
                {"name", b.knoten.name},
                {"usb", b.usb ? Json(*b.usb) : Json(nullptr)},
                {"seriennummer", b.knoten.seriennummer.empty() ? Json(nullptr) : Json(b.knoten.seriennummer)},
                {"aufnahme", b.aufnahme},
                {"zugriff", b.zugriff},
                {"modus", modus ? Json(modus) : Json(nullptr)},
                {"waermebild", b.waermebild}});
        }
        // The advice is plain text, so it goes to standard error and standard output holds nothing
        // but JSON lines.
        std::cerr << Kamerabericht::rat(berichte) << '\n';
        return bereit ? 0 : 1;
    }

    // Without any device there is no table, not even its heading, and only the advice is printed.
    if (!berichte.empty()) {
        std::cout << spalte("Knoten", 14) << spalte("Name", 30) << spalte("USB", 11) << spalte("Aufnahme", 10)
                  << spalte("Zugriff", 9) << "256 × 196\n";
        for (const auto& b : berichte) {
            const char* modus = modusName(b.modus);
            // substr counts bytes, and 28 bytes are at most 28 characters, so at least two spaces
            // remain before the USB column.
            std::cout << spalte(b.knoten.knoten, 14) << spalte(b.knoten.name.substr(0, 28), 30)
                      << spalte(b.usb.value_or("–"), 11) << spalte(janein(b.aufnahme), 10)
                      << spalte(janein(b.zugriff), 9) << spalte(modus ? modus : "–", 6)
                      << (b.waermebild ? "← Wärmebildkamera" : "") << '\n';
        }
        std::cout << '\n';
    }
    std::cout << Kamerabericht::rat(berichte) << '\n';
    return bereit ? 0 : 1;
}

} // namespace glimmwarte
