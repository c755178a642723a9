// Prints what a studio created in this process reads from the store in XDG_CONFIG_HOME.
#include "state/Studio.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    glimmwarte::StudioTeile teile;
    teile.umgebung = {};
    const glimmwarte::Studio studio(std::move(teile));
    std::printf("drehung=%d lautstaerke=%.17g\n", studio.drehung(), studio.tonLautstaerke());
    return 0;
}
