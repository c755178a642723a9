/*
 * Keeps tasks in a mutex-guarded deque that posters reach through a weak pointer, so holding a
 * poster does not keep the queue alive.
 */
#include "Postfach.h"

#include <deque>
#include <mutex>

namespace glimmwarte {

struct Postfach::Zustand {
    mutable std::mutex sperre;
    std::deque<Aufgabe> aufgaben;
};

Postfach::Postfach() : _zustand(std::make_shared<Zustand>()) {}

Poster Postfach::poster() const {
    return [schwach = std::weak_ptr<Zustand>(_zustand)](Aufgabe a) {
        if (auto z = schwach.lock()) {
            std::lock_guard lock(z->sperre);
            z->aufgaben.push_back(std::move(a));
        }
    };
}

std::size_t Postfach::abarbeiten() {
    std::deque<Aufgabe> jetzt;
    {
        // The lock covers only the swap: a running task may post again without deadlocking on the
        // non-recursive mutex.
        std::lock_guard lock(_zustand->sperre);
        jetzt.swap(_zustand->aufgaben);
    }
    for (auto& a : jetzt) {
        a();
    }
    return jetzt.size();
}

std::size_t Postfach::wartend() const {
    std::lock_guard lock(_zustand->sperre);
    return _zustand->aufgaben.size();
}

} // namespace glimmwarte
