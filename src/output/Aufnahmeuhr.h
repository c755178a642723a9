#pragma once

#include <atomic>
#include <chrono>

namespace glimmwarte {

/// Where the recorder takes the time from. Only differences between two readings count.
class Aufnahmeuhr {
public:
    virtual ~Aufnahmeuhr() = default;
    virtual std::chrono::nanoseconds jetzt() const = 0;
};

/// The monotonic system clock: live recordings.
class SystemAufnahmeuhr final : public Aufnahmeuhr {
public:
    std::chrono::nanoseconds jetzt() const override {
        return std::chrono::steady_clock::now().time_since_epoch();
    }
};

/// A clock that shows what it was last set to: converting a recording frame by frame, where frame k
/// belongs at k / 25 s whatever the wall clock says.
class GestellteAufnahmeuhr final : public Aufnahmeuhr {
public:
    std::chrono::nanoseconds jetzt() const override {
        return std::chrono::nanoseconds(_jetzt.load(std::memory_order_acquire));
    }
    void stellen(std::chrono::nanoseconds zeit) { _jetzt.store(zeit.count(), std::memory_order_release); }

private:
    std::atomic<std::chrono::nanoseconds::rep> _jetzt{0};
};

} // namespace glimmwarte
