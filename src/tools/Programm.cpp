/*
 * Runs a tool's body between locale setup and a final output check, and maps exceptions to exit
 * codes. The stored program name is shared with hinweis, so it is set before the body runs.
 */
#include "Programm.h"

#include "tools/Fehler.h"

#include <clocale>
#include <iostream>
#include <new>

namespace glimmwarte {

namespace {

std::string_view programmName = "glimmwarte";

} // namespace

void hinweis(const std::string& text) {
    std::cerr << programmName << ": " << text << '\n';
}

int programm(std::string_view name, const std::function<int()>& rumpf) {
    programmName = name;
    std::setlocale(LC_ALL, "");
    // Has to come second, because LC_ALL also sets the number format.
    std::setlocale(LC_NUMERIC, "C");
    int status = 0;
    try {
        status = rumpf();
        std::cout.flush();
        // Buffered output may fail only at the flush; checking afterwards, still inside the try,
        // turns that into status 1.
        if (!std::cout) {
            throw Fehler("die Ausgabe ließ sich nicht schreiben");
        }
    } catch (const Befehlsfehler& f) {
        std::cerr << name << ": " << f.what() << "\nAufruf: " << f.aufruf() << '\n';
        return 2;
    } catch (const Fehler& f) {
        std::cerr << name << ": " << f.what() << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        std::cerr << name << ": nicht genug Speicher\n";
        return 1;
    } catch (const std::exception& f) {
        std::cerr << name << ": interner Fehler: " << f.what() << '\n';
        return 1;
    }
    return status;
}

} // namespace glimmwarte
