#pragma once

#include "processing/Anzeigebild.h"
#include "processing/Bitmap.h"
#include "processing/Darstellung.h"

#include <memory>

class QGuiApplication;

namespace glimmwarte {

/// Text needs a QGuiApplication; a drawing verb holds one of these while it draws. It runs on the
/// offscreen platform unless the caller chose one, so the verbs need no display.
class Textumgebung {
public:
    Textumgebung();
    Textumgebung(const Textumgebung&) = delete;
    Textumgebung& operator=(const Textumgebung&) = delete;
    ~Textumgebung();

private:
    std::unique_ptr<QGuiApplication> _app;
};

/// While a `Textumgebung` lives: the annotated picture of `anzeige`, 1024 × 768 (768 × 1024 after an odd
/// number of quarter turns), as a bitmap like the pipeline's.
Bitmap beschriftet(const Anzeigebild& anzeige, const Darstellung& darstellung);

} // namespace glimmwarte
