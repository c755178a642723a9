#include "Lauf.h"

#include <gtest/gtest.h>

#include <sstream>
#include <system_error>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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
        ASSERT_EQ(z.size(), f.status == 1 ? 1U : 2U) << lauf.fehler;
        EXPECT_NE(z[0].find(f.meldung), std::string::npos) << z[0];
        if (f.status == 2 && !aufruf.empty()) {
            EXPECT_EQ(z[1].rfind("Aufruf: " + aufruf, 0), 0U) << z[1];
        }
    }
}

namespace {

pid_t spawnen(const std::string& programm, const std::vector<std::string>& argumente, const std::string& aus,
              const std::string& fehler) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programm.c_str()));
    for (const auto& a : argumente) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, aus.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&aktionen, 2, fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A test run from a background job inherits ignored SIGINT; the programs must see the default.
    posix_spawnattr_t attribute;
    posix_spawnattr_init(&attribute);
    sigset_t standard;
    sigemptyset(&standard);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&standard, s);
    }
    posix_spawnattr_setsigdefault(&attribute, &standard);
    posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, programm.c_str(), &aktionen, &attribute, argv.data(), environ);
    posix_spawnattr_destroy(&attribute);
    posix_spawn_file_actions_destroy(&aktionen);
    if (rc != 0) {
        throw std::system_error(rc, std::generic_category(), "posix_spawn " + programm);
    }
    return pid;
}

} // namespace

pid_t starten(const std::string& programm, const std::vector<std::string>& argumente) {
    return spawnen(programm, argumente, "/dev/null", "/dev/null");
}

int abwarten(pid_t pid) {
    int zustand = 0;
    while (::waitpid(pid, &zustand, 0) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "waitpid");
        }
    }
    return zustand;
}

Lauf ausfuehren(const std::string& programm, const std::vector<std::string>& argumente) {
    const TempOrdner ordner;
    const std::string aus = (ordner / "aus").string();
    const std::string fehler = (ordner / "fehler").string();
    const int zustand = abwarten(spawnen(programm, argumente, aus, fehler));
    Lauf lauf;
    lauf.status = WIFEXITED(zustand) ? WEXITSTATUS(zustand) : 128 + WTERMSIG(zustand);
    lauf.aus = dateiLesen(aus);
    lauf.fehler = dateiLesen(fehler);
    return lauf;
}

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
