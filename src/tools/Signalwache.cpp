#include "tools/Signalwache.h"

#include "tools/Zieldatei.h"

#include <csignal>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace glimmwarte {

void signaleAbfangen() {
    sigset_t menge;
    sigemptyset(&menge);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction bisher {};
        // sigwait would take a blocked signal even where the caller ignores it (nohup, a
        // background job's SIGINT): those stay ignored.
        if (sigaction(s, nullptr, &bisher) == 0 && bisher.sa_handler != SIG_IGN) {
            sigaddset(&menge, s);
        }
    }
    pthread_sigmask(SIG_BLOCK, &menge, nullptr);
    std::thread([menge] {
        int signal = 0;
        while (sigwait(&menge, &signal) != 0) {
        }
        zieldateienAufgeben();
        std::signal(signal, SIG_DFL);
        sigset_t eines;
        sigemptyset(&eines);
        sigaddset(&eines, signal);
        pthread_sigmask(SIG_UNBLOCK, &eines, nullptr);
        std::raise(signal);
        _exit(128 + signal);
    }).detach();
}

} // namespace glimmwarte
