#pragma once

#include <map>
#include <string>
#include <string_view>

namespace glimmwarte {

/// The words the pipeline draws over the picture and the refusals of a calibration, translated once: the
/// pipeline looks them up for every frame on the source's thread, which a translation lookup would slow. The
/// application chooses its language before it builds the studio, and keeps it.
class Bildwoerter {
public:
    /// Translates the words in the current language. Main thread.
    Bildwoerter();
    /// The translation of `wort`, or `wort` itself when it is none of the picture words. Any thread.
    std::string nachschlagen(std::string_view wort) const;

private:
    std::map<std::string, std::string, std::less<>> _tabelle;
};

} // namespace glimmwarte
