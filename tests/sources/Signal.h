#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace glimmwarte::test {

/// Waits for a condition that another thread makes true. The limit only keeps a broken test
/// from hanging; a passing test never reaches it.
class Signal {
public:
    template <typename F> void aendern(F&& f) {
        // Notified under the lock, so that a waiter cannot return and destroy the signal first.
        std::lock_guard lock(_sperre);
        f();
        _cv.notify_all();
    }
    bool warten(const std::function<bool()>& bedingung,
                std::chrono::seconds grenze = std::chrono::seconds(10)) {
        std::unique_lock lock(_sperre);
        return _cv.wait_for(lock, grenze, bedingung);
    }
    std::mutex& sperre() { return _sperre; }

private:
    std::mutex _sperre;
    std::condition_variable _cv;
};

} // namespace glimmwarte::test
