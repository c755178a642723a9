/*
 * Passes the arguments to Start, whose result becomes the exit status.
 */
#include "ui/Start.h"

int main(int argc, char** argv) {
    return glimmwarte::Start::ausfuehren(argc, argv);
}
