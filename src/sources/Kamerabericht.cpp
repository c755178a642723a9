/*
 * Probes the listed video nodes and turns the findings into German advice. erstellen opens each
 * node, asks kamerasuche about its capabilities and mode, and closes it before going on to the
 * next. rat touches no device: it reads the finished reports and gives the text for the first case
 * that fits, in the order ready, no camera, no access, no mode.
 */
#include "Kamerabericht.h"

#include "sources/Kamerasuche.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <linux/videodev2.h>

namespace glimmwarte {

namespace {

std::string klein(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const char* const regel =
    R"(SUBSYSTEM=="video4linux", ATTRS{idVendor}=="2bdf", ATTRS{idProduct}=="0102", TAG+="uaccess")";

// Takes the positive errno kept in oeffnenFehler. Codes without a wording of their own show their
// number, so 19 gives "Fehler 19".
std::string ursache(int fehler) {
    switch (fehler) {
    case EACCES:
        return "keine Berechtigung";
    case EPERM:
        return "nicht erlaubt";
    case EBUSY:
        return "belegt";
    case ENOENT:
        return "Gerätedatei fehlt";
    default:
        return "Fehler " + std::to_string(fehler);
    }
}

} // namespace

// Whatever is not YUYV is named UYVY, so pass only values that modusWaehlen returned.
const char* Kamerabericht::modusName(std::uint32_t pixelformat) {
    return pixelformat == V4L2_PIX_FMT_YUYV ? "YUYV" : "UYVY";
}

std::string Kamerabericht::rat(const std::vector<Kamerabericht>& berichte) {
    // One usable node is enough, even when an earlier node was refused. brauchbar() requires a
    // mode, so dereferencing modus below has a value to read.
    const auto bereit =
        std::find_if(berichte.begin(), berichte.end(), [](const auto& b) { return b.brauchbar(); });
    if (bereit != berichte.end()) {
        return "Wärmebildkamera bereit: " + bereit->knoten.knoten + " (" + modusName(*bereit->modus) + ").";
    }
    // The camera's metadata node says nothing about the camera; its capture node does.
    const auto kamera = std::find_if(berichte.begin(), berichte.end(), [](const auto& b) {
        // A node that could not be opened had no capability check, so it counts here and leads to
        // the access advice.
        return b.waermebild && (b.aufnahme || !b.zugriff);
    });
    if (kamera == berichte.end()) {
        return std::string(berichte.empty() ? "Keine Videogeräte gefunden."
                                            : "Keine Wärmebildkamera gefunden.") +
               " Bitte die Kamera (USB 2bdf:0102) einstecken; „lsusb“ sollte sie danach zeigen.";
    }
    if (!kamera->zugriff) {
        return "Kein Zugriff auf die Wärmebildkamera " + kamera->knoten.knoten + " (" +
               ursache(kamera->oeffnenFehler) +
               "). Meist fehlt die udev-Regel: als root die Datei /etc/udev/rules.d/70-glimmwarte.rules mit "
               "der Zeile\n  " +
               regel +
               "\nanlegen (Glimmwarte liefert sie als packaging/70-glimmwarte.rules mit), dann „udevadm "
               "control --reload-rules“ und „udevadm trigger --action=change --subsystem-match=video4linux“ "
               "ausführen; ein laufendes Glimmwarte findet die Kamera danach ohne neues Einstecken. "
               "Die Regel gibt dem Benutzer Zugriff, der an diesem Rechner vor dem Bildschirm angemeldet "
               "ist, nicht einer Anmeldung über SSH.";
    }
    // The node was opened and can capture, yet was not usable above, so only the mode can be
    // missing.
    return "Die Wärmebildkamera " + kamera->knoten.knoten +
           " bietet 256 × 196 weder in YUYV noch in UYVY an.";
}

std::vector<Kamerabericht> Kamerabericht::erstellen(Geraeteschicht& geraete) {
    std::vector<Kamerabericht> berichte;
    for (auto& knoten : geraete.aufzaehlen()) {
        Kamerabericht b;
        if (!knoten.hersteller.empty() && !knoten.produkt.empty()) {
            b.usb = klein(knoten.hersteller) + ":" + klein(knoten.produkt);
        }
        b.waermebild = kamerasuche::waermekamera(knoten);
        b.aufnahme = kamerasuche::aufnahmeknoten(knoten);
        const int fd = geraete.open(knoten.knoten);
        if (fd < 0) {
            // The device layer returns failures as negative errno values: -13 is kept as 13, which
            // ursache compares with EACCES.
            b.oeffnenFehler = -fd;
        } else {
            b.zugriff = true;
            v4l2_capability faehigkeiten{};
            // The order matters: a node udev rules out is not queried, and faehigkeiten is read
            // only after the query has filled it. A failed query counts as no capture.
            b.aufnahme = b.aufnahme &&
                         kamerasuche::steuern(geraete, fd, VIDIOC_QUERYCAP, &faehigkeiten) == 0 &&
                         kamerasuche::kannAufnehmen(faehigkeiten);
            if (b.aufnahme) {
                b.modus = kamerasuche::modusWaehlen(geraete, fd);
            }
            geraete.close(fd);
        }
        // Moved last, because the steps above still read the node's IDs and path.
        b.knoten = std::move(knoten);
        berichte.push_back(std::move(b));
    }
    return berichte;
}

} // namespace glimmwarte
