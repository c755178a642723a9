/*
 * Gives tests a scratch folder and helpers to read and write binary files in it. The constructor
 * creates the folder and the destructor deletes it. Paths built from it are therefore good only
 * while the object lives.
 */
#include "TempOrdner.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace glimmwarte::test {

TempOrdner::TempOrdner() {
    std::string muster = (std::filesystem::temp_directory_path() / "glimmwarte-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the string then holds the real folder's name.
    if (::mkdtemp(muster.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    _pfad = muster;
}

TempOrdner::~TempOrdner() {
    std::error_code egal;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_pfad, egal);
}

std::string dateiLesen(const std::filesystem::path& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    return inhalt.str();
}

void aufnahmeSchreiben(const std::filesystem::path& pfad, int bilder,
                       const std::function<std::vector<std::uint8_t>(int)>& rahmen) {
    std::ofstream datei(pfad, std::ios::binary);
    for (int n = 0; n < bilder; ++n) {
        const auto r = rahmen(n);
        datei.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
    }
}

} // namespace glimmwarte::test
