#include "output/Zeichenfaeden.h"

#include <pthread.h>

namespace glimmwarte {

Zeichenfaeden::Zeichenfaeden(int anzahl) {
    for (int i = 0; i < anzahl; ++i) {
        _faeden.emplace_back([this] { laufen(); });
    }
}

Zeichenfaeden::~Zeichenfaeden() {
    {
        std::lock_guard sperre(_mutex);
        _schluss = true;
    }
    _signal.notify_all();
    for (std::thread& f : _faeden) {
        f.join();
    }
}

void Zeichenfaeden::geben(std::function<void()> auftrag) {
    {
        std::lock_guard sperre(_mutex);
        _auftraege.push_back(std::move(auftrag));
    }
    _signal.notify_one();
}

void Zeichenfaeden::laufen() {
    // Named, so that a look at the process (or a test) tells them from the encoder's threads.
    pthread_setname_np(pthread_self(), name);
    std::unique_lock sperre(_mutex);
    for (;;) {
        _signal.wait(sperre, [this] { return !_auftraege.empty() || _schluss; });
        if (_auftraege.empty()) {
            return;
        }
        std::function<void()> auftrag = std::move(_auftraege.front());
        _auftraege.pop_front();
        sperre.unlock();
        auftrag();
        // Whatever the job holds is let go of here, not under the lock.
        auftrag = nullptr;
        sperre.lock();
    }
}

} // namespace glimmwarte
