#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace glimmwarte {

/// The words the pipeline draws over the picture, translated once per language: the pipeline
/// looks them up for every frame on the source's thread, which a translation lookup would slow.
class Bildwoerter {
public:
    /// Translates the words in the current language. Main thread.
    Bildwoerter();
    /// Translates them anew, after the language changed. Main thread.
    void uebersetzen();
    /// The translation of `wort`, or `wort` itself when it is none of the picture words. Any thread.
    std::string nachschlagen(std::string_view wort) const;

private:
    using Tabelle = std::map<std::string, std::string, std::less<>>;

    mutable std::mutex _sperre;
    std::shared_ptr<const Tabelle> _tabelle;
};

} // namespace glimmwarte
