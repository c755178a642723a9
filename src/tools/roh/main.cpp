// glimmwarte-roh: examines raw recordings (.yuyv). The first word picks the verb.
#include "tools/Programm.h"
#include "tools/Signalwache.h"
#include "tools/roh/Verben.h"

#include <string>

using namespace glimmwarte;

namespace {

constexpr std::string_view programmName = "glimmwarte-roh";

std::string allgemeinerAufruf() {
    std::string namen;
    for (const Verb& v : verben()) {
        namen += (namen.empty() ? "" : " | ") + std::string(v.name);
    }
    return std::string(programmName) + " BEFEHL … (" + namen + ")";
}

} // namespace

int main(int argc, char** argv) {
    signaleAbfangen();
    return programm(programmName, [&] {
        auto woerter = Argumente::ausMain(argc, argv);
        if (woerter.empty()) {
            Argumente({}, allgemeinerAufruf()).falsch("kein Befehl angegeben");
        }
        const std::string name = woerter.front();
        woerter.erase(woerter.begin());
        for (const Verb& v : verben()) {
            if (v.name == name) {
                Argumente argumente(std::move(woerter), std::string(programmName) + " " +
                                                            std::string(v.name) + " " +
                                                            std::string(v.argumente));
                return v.ausfuehren(argumente);
            }
        }
        Argumente({}, allgemeinerAufruf()).falsch("unbekannter Befehl „" + name + "“");
    });
}
