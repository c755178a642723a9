/*
 * Starts the command line tools as child processes and collects their exit status and output for
 * the tests. The ways of running differ only in the descriptors they prepare; all of them go
 * through one spawn function and one wait function. Plain runs write to files that are read after
 * the child has ended, while terminal runs must be read as they go. On top of this sits a table
 * check for command lines that are expected to fail.
 */
#include "Lauf.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <system_error>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. The child gets the test's own environment through
// it.
extern char** environ;

namespace glimmwarte::test {

void fehlerPruefen(const std::string& programm, const std::vector<Fehlerfall>& faelle,
                   const std::string& aufruf) {
    for (const Fehlerfall& f : faelle) {
        SCOPED_TRACE((f.woerter.empty() ? std::string("(leer)") : f.woerter.front()) + ": " + f.meldung);
        const Lauf lauf = ausfuehren(programm, f.woerter);
        EXPECT_EQ(lauf.status, f.status);
        EXPECT_EQ(lauf.aus, "");
        const auto z = zeilen(lauf.fehler);
        // ASSERT leaves the whole function, so later cases don't run after a wrong line count. It
        // also guards the accesses to z[0] and z[1] below.
        ASSERT_EQ(z.size(), f.status == 1 ? 1U : 2U) << lauf.fehler;
        EXPECT_NE(z[0].find(f.meldung), std::string::npos) << z[0];
        if (f.status == 2 && !aufruf.empty()) {
            // rfind with position 0 matches only at the start of the line, which makes this a
            // prefix check.
            EXPECT_EQ(z[1].rfind("Aufruf: " + aufruf, 0), 0U) << z[1];
        }
    }
}

namespace {

// Starts `programm` with the descriptors `aktionen` sets up and the default action for the
// signals the tools take: a test run from a background job inherits an ignored SIGINT.
pid_t spawnen(const std::string& programm, const std::vector<std::string>& argumente,
              posix_spawn_file_actions_t& aktionen) {
    std::vector<char*> argv;
    // posix_spawn wants pointers to non-const char. They point into the caller's strings, which
    // must stay unchanged until the call returns.
    argv.push_back(const_cast<char*>(programm.c_str()));
    for (const auto& a : argumente) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    // The argument list has no length; the null pointer ends it.
    argv.push_back(nullptr);
    posix_spawnattr_t attribute;
    posix_spawnattr_init(&attribute);
    sigset_t standard;
    sigemptyset(&standard);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&standard, s);
    }
    posix_spawnattr_setsigdefault(&attribute, &standard);
    // Without this flag the signal set above would be ignored.
    posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // Takes the path as given, without searching PATH, and returns the error number instead of
    // setting errno.
    const int rc = posix_spawn(&pid, programm.c_str(), &aktionen, &attribute, argv.data(), environ);
    posix_spawnattr_destroy(&attribute);
    // The actions are used up here whether the start worked or not, so callers initialise them but
    // must not destroy them or use them again.
    posix_spawn_file_actions_destroy(&aktionen);
    if (rc != 0) {
        throw std::system_error(rc, std::generic_category(), "posix_spawn " + programm);
    }
    return pid;
}

// The raw wait status of `pid`; `waehrenddessen` runs between polls of the child, for reading
// what it writes meanwhile.
int warten(pid_t pid, const std::function<void()>& waehrenddessen) {
    int zustand = 0;
    while (true) {
        // Without a callback the call blocks until the child ends. With one it returns 0 at once
        // while the child is running, and the callback has to do the pausing or the loop spins.
        const pid_t fertig = ::waitpid(pid, &zustand, waehrenddessen ? WNOHANG : 0);
        if (fertig == pid) {
            return zustand;
        }
        // An interrupted wait is simply repeated.
        if (fertig < 0 && errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "waitpid");
        }
        if (fertig == 0) {
            waehrenddessen();
        }
    }
}

// Turns the wait status into one number as a shell does: the exit code, or 128 plus the signal, so
// an end by SIGTERM (15) gives 143.
int laufen(const std::string& programm, const std::vector<std::string>& argumente,
           posix_spawn_file_actions_t& aktionen, const std::function<void()>& waehrenddessen = {}) {
    const int zustand = warten(spawnen(programm, argumente, aktionen), waehrenddessen);
    return WIFEXITED(zustand) ? WEXITSTATUS(zustand) : 128 + WTERMSIG(zustand);
}

} // namespace

pid_t starten(const std::string& programm, const std::vector<std::string>& argumente) {
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
    return spawnen(programm, argumente, aktionen);
}

// Blocks until the child ends. Callers need WIFEXITED or WIFSIGNALED to take the result apart,
// since it is not converted as in laufen.
int abwarten(pid_t pid) {
    return warten(pid, {});
}

Lauf ausfuehren(const std::string& programm, const std::vector<std::string>& argumente) {
    // Must outlive the reads below, because both capture files lie in it.
    const TempOrdner ordner;
    const std::string aus = (ordner / "aus").string();
    const std::string fehler = (ordner / "fehler").string();
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, aus.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&aktionen, 2, fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Lauf lauf;
    // Returns only once the child has ended, so the files are read after its last write.
    lauf.status = laufen(programm, argumente, aktionen);
    lauf.aus = dateiLesen(aus);
    lauf.fehler = dateiLesen(fehler);
    return lauf;
}

Lauf amTerminal(const std::string& programm, const std::vector<std::string>& argumente, bool ausgabeDort) {
    const TempOrdner ordner;
    const std::string aus = (ordner / "aus").string();
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The other side can be opened only after grantpt and unlockpt, so both come before the spawn.
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) {
        throw std::system_error(errno, std::generic_category(), "posix_openpt");
    }
    // Copied at once, because ptsname returns a static buffer that a later call may overwrite.
    const std::string seite = ::ptsname(terminal);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, ausgabeDort ? seite.c_str() : aus.c_str(),
                                     ausgabeDort ? O_RDWR | O_NOCTTY : O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&aktionen, 2, seite.c_str(), O_RDWR | O_NOCTTY, 0);

    // Read while the child runs, so that a long output never fills the terminal's buffer.
    Lauf lauf;
    // Waits up to the given milliseconds for the first bytes, then takes whatever else is already
    // there without waiting.
    const auto lesen = [&](int warten) {
        char puffer[256];
        pollfd p{terminal, POLLIN, 0};
        // A hang-up without data sets no POLLIN and ends the loop.
        while (::poll(&p, 1, warten) > 0 && (p.revents & POLLIN) != 0) {
            const ssize_t n = ::read(terminal, puffer, sizeof puffer);
            if (n <= 0) {
                break;
            }
            lauf.fehler.append(puffer, static_cast<std::size_t>(n));
            warten = 0;
        }
    };
    try {
        // The 20 ms wait in the callback also paces the polling of the child.
        lauf.status = laufen(programm, argumente, aktionen, [&] { lesen(20); });
    } catch (...) {
        ::close(terminal);
        throw;
    }
    // Fetches what the child wrote between the last callback and its end; it has to happen before
    // the terminal is closed.
    lesen(0);
    ::close(terminal);
    lauf.aus = dateiLesen(aus);
    return lauf;
}

// Only "\n" separates lines. Text from a terminal keeps its "\r" at the end of each line, so a
// blank line there counts as non-empty.
std::vector<std::string> zeilen(const std::string& text) {
    std::vector<std::string> z;
    std::istringstream strom(text);
    for (std::string zeile; std::getline(strom, zeile);) {
        if (!zeile.empty()) {
            z.push_back(zeile);
        }
    }
    return z;
}

} // namespace glimmwarte::test
