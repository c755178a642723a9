#pragma once

#include <csignal>
#include <sys/resource.h>

namespace glimmwarte::test {

/// Lowers the file size limit of the process for one test, as a full disk would stop a writer;
/// a write past it fails with EFBIG instead of raising SIGXFSZ.
class Groessengrenze {
public:
    explicit Groessengrenze(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_alt);
        _signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit neu = _alt;
        neu.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~Groessengrenze() {
        setrlimit(RLIMIT_FSIZE, &_alt);
        std::signal(SIGXFSZ, _signal);
    }
    Groessengrenze(const Groessengrenze&) = delete;
    Groessengrenze& operator=(const Groessengrenze&) = delete;

private:
    rlimit _alt{};
    void (*_signal)(int) = nullptr;
};

} // namespace glimmwarte::test
