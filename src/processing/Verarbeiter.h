#pragma once

#include "frames/HikBild.h"
#include "frames/Linienzug.h"
#include "frames/Punkt.h"
#include "processing/Anzeigebild.h"
#include "processing/Aufnehmer.h"
#include "processing/Auskunft.h"
#include "processing/Bezugshalt.h"
#include "processing/Bildempfaenger.h"
#include "processing/Bitmap.h"
#include "processing/Darstellung.h"
#include "processing/Kalibrierung.h"
#include "processing/Poster.h"
#include "processing/Stapler.h"
#include "processing/Tonerzeuger.h"
#include "processing/Wasserfall.h"
#include "processing/Wasserfallempfaenger.h"
#include "processing/Wertebild.h"
#include "processing/Zeitglaettung.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmwarte {

class Differenz;

/// Turns every decoded frame into what the user sees and publishes it.
///
/// `verarbeiten` runs on the calling source's thread, one frame at a time; `nochmal` may run on any
/// thread, and `laufSperre` keeps the two apart. Everything else is an accessor that holds `sperre`
/// for one copy or one assignment; heavy work never happens under it and no other lock is taken
/// while it is held. `ansicht`/`wasserfallAnsicht` belong to the main thread, as does every task
/// handed to the poster.
class Verarbeiter : public std::enable_shared_from_this<Verarbeiter> {
public:
    /// Looks up a user-visible word ("warm", "kalt", …) and gives its translation.
    using Uebersetzer = std::function<std::string(std::string_view)>;

    /// Without a translation hook the German word itself is shown. Without a poster nothing is
    /// handed to the views. The main-thread task holds the pipeline weakly, hence the shared owner.
    static std::shared_ptr<Verarbeiter> erzeugen(Poster poster, Uebersetzer uebersetzen = {});

    Verarbeiter(const Verarbeiter&) = delete;
    Verarbeiter& operator=(const Verarbeiter&) = delete;

    void verarbeiten(const HikBild& bild);
    /// Runs the frame last published again with the settings, the line and the crosshair as they
    /// are now, so that a held frame shows a change: nothing reaches the recorder or the frame
    /// count, the temporal smoother takes nothing in, and the difference reference, the stack and
    /// the waterfall gain no frame or row. Requests pending are taken as by a frame. Nothing
    /// before the first frame.
    void nochmal();

    Darstellung darstellung() const;
    /// Stores the settings; a change of `differenz` asks for a new reference, a change of
    /// `superres` for a new stack.
    void darstellung(const Darstellung& neu);
    /// The mouse position in picture coordinates, absent outside the picture.
    void fadenkreuz(std::optional<Punkt> punkt);
    /// The profile line, both ends held to the picture.
    void linie(Linienzug linie);
    /// Asks for a new difference reference from the next frame on.
    void neuerBezug();
    /// Asks for a new difference reference, an empty stack and an empty waterfall from the next
    /// frame on: the frames that follow are not the ones before them any more.
    void zuruecksetzen();
    /// The user's calibration, taken from the next frame on (a re-run of a held frame too); a
    /// reference area in it starts its drift hold anew. Nothing: no temperatures.
    void kalibrierung(std::optional<Kalibrierung> k);
    std::optional<Kalibrierung> kalibrierung() const;
    std::shared_ptr<Aufnehmer> aufnahme() const;
    void aufnahme(std::shared_ptr<Aufnehmer> aufnehmer);
    std::optional<HikBild> letztes() const;
    std::optional<Anzeigebild> anzeige() const;

    /// One run's published result: the frame, the display image made from it and the settings
    /// it was made with, which may differ from `darstellung()` once the settings changed.
    struct Veroeffentlichung {
        HikBild bild;
        Anzeigebild anzeige;
        Darstellung darstellung;
    };
    /// All three from one hold; absent before the first frame.
    std::optional<Veroeffentlichung> veroeffentlichung() const;
    /// Frames published since the last call; reads and resets in one hold.
    std::int64_t zaehler();
    /// Whether a difference reference exists, so that a difference image can be shown.
    bool differenzBereit() const;
    /// The stacker's frame count as of the last stacked frame.
    std::int64_t stapelBilder() const;
    /// The waterfall's row count as of the last frame.
    std::int64_t wasserfallZeilen() const;
    /// The generator whose target follows the warmth under the crosshair; set while the tone tool
    /// is on, null otherwise. Its own lock is taken only after `sperre` was released.
    void ton(std::shared_ptr<Tonerzeuger> erzeuger);
    /// The value under `punkt` of the last published frame; both fields absent outside the
    /// 256 × 192 picture or before the first frame.
    Auskunft auskunft(Punkt punkt) const;

    /// Main thread only.
    void ansicht(std::weak_ptr<Bildempfaenger> empfaenger);
    void wasserfallAnsicht(std::weak_ptr<Wasserfallempfaenger> empfaenger);

private:
    friend class VerarbeiterEinblick; // tests read the request flags

    /// What `auskunft` needs of the last frame.
    struct Aktuell {
        Wertebild werte;
        float lo = 0;
        float hi = 0;
        bool differenz = false;
        std::optional<Kalibrierung> kalibrierung;
    };
    /// The copy taken at the start of a frame.
    struct Schnappschuss {
        Darstellung darstellung;
        Linienzug linie;
        std::optional<Punkt> fadenkreuz;
        bool bezugNeu = false;
        bool staplerNeu = false;
        bool wasserfallNeu = false;
        /// A re-run of the frame shown, not a new frame.
        bool nochmal = false;
        std::optional<Kalibrierung> kalibrierung;
        bool kalibrierungNeu = false;
    };
    /// Everything one frame's roads decide before it is published.
    struct Lauf {
        std::optional<Bitmap> bitmap;
        Punkt warm;
        Punkt kalt;
        std::string warmText;
        std::string kaltText;
        Wertebild werte;
        float lo = 0;
        float hi = 0;
        std::optional<std::string> hinweis;
        bool differenzGezeigt = false;
        std::optional<Punkt> fadenkreuz;
        std::optional<Bitmap> wasserfallBild;
    };

    Verarbeiter(Poster poster, Uebersetzer uebersetzen);

    /// What the waterfall's rows currently hold.
    struct WasserfallArt {
        bool differenz = false;
        Linienzug linie;
    };

    void laufen(const HikBild& bild, bool nochmal);
    Schnappschuss schnappschuss(bool nochmal);
    Lauf vorgaben(const HikBild& bild, const Schnappschuss& s) const;
    void neuerBezugAnfangen();
    void differenzWeg(const HikBild& bild, const Schnappschuss& s, Lauf& lauf);
    void stapelWeg(const HikBild& bild, const Schnappschuss& s, Lauf& lauf);
    void wasserfallLeeren();
    void wasserfallStufe(const Schnappschuss& s, Lauf& lauf);
    void tonStufe(const Schnappschuss& s, Lauf& lauf);
    void temperaturStufe(const HikBild& bild, const Schnappschuss& s, Anzeigebild& anzeige);
    std::shared_ptr<const Differenz> differenz() const;
    std::string text(std::string_view wort) const;
    void zeigen(Anzeigebild anzeige, const Darstellung& darstellung, std::optional<Bitmap> wasserfallBild);

    const Poster _poster;
    const Uebersetzer _uebersetzen;

    /// Held for a whole run; taken before `sperre`, never while it is held.
    std::mutex laufSperre;
    mutable std::mutex sperre;
    Darstellung _darstellung;
    std::optional<HikBild> _letztes;
    std::optional<Anzeigebild> _anzeige;
    /// The settings `_anzeige` was made with.
    Darstellung _anzeigeDarstellung;
    std::int64_t _zaehler = 0;
    std::shared_ptr<Aufnehmer> _aufnahme;
    std::optional<Punkt> _fadenkreuz;
    Linienzug _linie{{16, 96}, {239, 96}};
    std::optional<Aktuell> _aktuell;
    bool bezugNeuGewuenscht = true;
    bool staplerNeuGewuenscht = true;
    bool wasserfallNeuGewuenscht = false;
    std::optional<Kalibrierung> _kalibrierung;
    bool kalibrierungNeu = false;
    /// The difference reference; shared and immutable, so reading it under the lock is one copy.
    std::shared_ptr<const Differenz> _differenz;
    std::int64_t _stapelBilder = 0;
    std::int64_t _wasserfallZeilen = 0;
    std::shared_ptr<Tonerzeuger> _ton;

    // The tools' state: touched only by a run, under `laufSperre`.
    std::vector<HikBild> bezugSammlung;
    Zeitglaettung glaettung{0.3f, 40.0f};
    Stapler stapler;
    Wasserfall wasserfall{256, 250};
    std::optional<WasserfallArt> wasserfallArt;
    std::optional<Bezugshalt> halt;
    /// Every ninth value of the stack, kept between frames so that sampling allocates nothing.
    std::vector<float> stapelProbe;

    std::weak_ptr<Bildempfaenger> _ansicht;
    std::weak_ptr<Wasserfallempfaenger> _wasserfallAnsicht;
};

} // namespace glimmwarte
