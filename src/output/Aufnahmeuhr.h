#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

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

/// A clock that stands still while it is held and then goes on from where it stood: recording a
/// playback that pauses, so that the video goes on after the pause without a gap. Any thread.
class AnhaltbareAufnahmeuhr final : public Aufnahmeuhr {
public:
    explicit AnhaltbareAufnahmeuhr(
        std::shared_ptr<const Aufnahmeuhr> grund = std::make_shared<SystemAufnahmeuhr>())
        : _grund(std::move(grund)) {}

    std::chrono::nanoseconds jetzt() const override {
        std::lock_guard lock(_sperre);
        return _steht ? *_steht : _grund->jetzt() - _pausen;
    }
    /// Holding a held clock or letting a running one go on changes nothing.
    void anhalten() {
        std::lock_guard lock(_sperre);
        if (!_steht) {
            _steht = _grund->jetzt() - _pausen;
        }
    }
    void weiter() {
        std::lock_guard lock(_sperre);
        if (_steht) {
            _pausen = _grund->jetzt() - *_steht;
            _steht.reset();
        }
    }
    bool angehalten() const {
        std::lock_guard lock(_sperre);
        return _steht.has_value();
    }

private:
    const std::shared_ptr<const Aufnahmeuhr> _grund;
    mutable std::mutex _sperre;
    /// The time all pauses took together, and where the clock stands while held.
    std::chrono::nanoseconds _pausen{0};
    std::optional<std::chrono::nanoseconds> _steht;
};

} // namespace glimmwarte
