/*
 * Carries signals from the handler to the event loop through a pipe. The constructor opens the
 * pipe, attaches a notifier to its read end and only then installs the handlers; the destructor
 * undoes this in the opposite order. The write end is a file-wide variable because a signal
 * handler gets no object.
 */
#include "ui/Beendensignale.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace glimmwarte {

namespace {

int schreibEnde = -1;
constexpr int signale[] = {SIGTERM, SIGINT, SIGHUP};

void behandeln(int signal) {
    const int gespeichert = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // Async-signal-safe; a full pipe already holds a quit request.
    [[maybe_unused]] const ssize_t n = ::write(schreibEnde, &byte, 1);
    // The interrupted code may be about to read errno, which write can change.
    errno = gespeichert;
}

} // namespace

Beendensignale::Beendensignale(QObject* parent) : QObject(parent) {
    int enden[2];
    // Non-blocking at both ends: the handler must not hang on a full pipe, and lesen must stop at
    // an empty one.
    if (::pipe2(enden, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    _lesen = enden[0];
    schreibEnde = enden[1];
    _melder = std::make_unique<QSocketNotifier>(_lesen, QSocketNotifier::Read);
    connect(_melder.get(), &QSocketNotifier::activated, this, &Beendensignale::lesen);
    struct sigaction art {};
    art.sa_handler = behandeln;
    sigemptyset(&art.sa_mask);
    art.sa_flags = SA_RESTART;
    for (const int s : signale) {
        ::sigaction(s, &art, nullptr);
    }
}

Beendensignale::~Beendensignale() {
    if (_lesen < 0) {
        return;
    }
    for (const int s : signale) {
        ::signal(s, SIG_DFL);
    }
    _melder.reset();
    ::close(_lesen);
    ::close(schreibEnde);
    schreibEnde = -1;
}

void Beendensignale::lesen() {
    unsigned char byte = 0;
    while (::read(_lesen, &byte, 1) == 1) {
        emit empfangen(byte);
    }
}

} // namespace glimmwarte
