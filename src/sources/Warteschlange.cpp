/*
 * Runs queued tasks, timer ticks and descriptor handlers one after another on a single thread.
 * Everything shared sits in a core guarded by one lock; callers add tasks or sources under it and
 * then write to an eventfd, which ends the thread's ppoll. The thread moves due ticks and ready
 * descriptors into the same task list, so one loop runs them all, and it calls tasks with the lock
 * released so that they may use the queue themselves. Registering a source returns a handle that
 * holds the core weakly and cancels the source when it is destroyed.
 */
#include "Warteschlange.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace glimmwarte {

// A function-local static is initialized once even when several threads make the first call, so
// all queues built with the default argument share one clock.
std::shared_ptr<Uhr> systemUhr() {
    static const auto uhr = std::make_shared<SystemUhr>();
    return uhr;
}

namespace {

// One record serves both kinds of source, and `istZeitgeber` tells which half of the fields
// applies. It is shared by the core's list, the caller's handle and a queued task, so it outlives
// whichever lets go first.
struct Quelle {
    bool istZeitgeber = false;
    // Zeitgeber
    Uhr::Zeitpunkt erste{};
    Uhr::Dauer periode{};
    Uhr::Zeitpunkt naechste{};
    Warteschlange::Aufgabe tick;
    // Lesequelle
    int fd = -1;
    std::function<void(short)> lesbar;
    // Both, guarded by the queue's lock.
    bool anstehend = false;
    // Set once and not taken back; queued tasks test it just before they call the handler.
    bool abgebrochen = false;
};

} // namespace

// Held by shared pointer from the queue and from its thread, so the thread can finish its loop
// after the queue object is gone.
struct Warteschlange::Kern : std::enable_shared_from_this<Kern> {
    std::string bezeichnung;
    std::shared_ptr<Uhr> uhr;
    int wecker = -1;
    std::thread faden;

    mutable std::mutex sperre;
    std::deque<Aufgabe> aufgaben;
    std::vector<std::shared_ptr<Quelle>> quellen;
    bool beenden = false;

    ~Kern() {
        if (wecker >= 0) {
            ::close(wecker);
        }
    }

    void wecken() const {
        const std::uint64_t eins = 1;
        // A full counter still wakes the thread; nothing else can fail here.
        [[maybe_unused]] const auto n = ::write(wecker, &eins, sizeof eins);
    }

    // The first deadline on the timer's grid after `jetzt`.
    static Zeitpunkt naechsteNach(const Quelle& q, Zeitpunkt jetzt) {
        // The integer division drops the partial period and the +1 moves strictly past `jetzt`.
        // With `erste` 100 ms and `periode` 50 ms, 230 ms gives 100 + (2 + 1) × 50 = 250, and
        // exactly 200 ms gives 250 too. Computing from `erste` rather than from the last tick
        // keeps delays from adding up. It needs `periode` > 0, which `zeitgeber` enforces.
        return q.erste + ((jetzt - q.erste) / q.periode + 1) * q.periode;
    }

    // Moves the ticks that are due into the task list. Called with the lock held, whenever the
    // task list changes, so a task queued after a deadline passed runs after that tick.
    void faelligeEinreihen() {
        const Zeitpunkt jetzt = uhr->jetzt();
        for (const auto& q : quellen) {
            // A tick that is still waiting blocks a second one, so a timer has at most one
            // unstarted tick in the list.
            if (!q->istZeitgeber || q->anstehend || q->abgebrochen || q->naechste > jetzt) {
                continue;
            }
            q->anstehend = true;
            q->naechste = naechsteNach(*q, jetzt);
            // Capturing `q` by value keeps the source and its handler alive until the task ran,
            // even if the source leaves the list meanwhile.
            aufgaben.push_back([this, q] {
                {
                    std::lock_guard lock(sperre);
                    // Cleared before the handler runs, so a deadline that passes during a long
                    // tick can queue the next one.
                    q->anstehend = false;
                    if (q->abgebrochen) {
                        return;
                    }
                    // Deadlines that passed while this tick waited behind other tasks merge
                    // into it.
                    if (const Zeitpunkt jetzt = uhr->jetzt(); q->naechste <= jetzt) {
                        // With a period of 10, a tick queued at 10 has its next deadline at 20; if
                        // it starts only at 35, that moves to 40 and the deadlines at 20 and 30
                        // are covered by this one run.
                        q->naechste = naechsteNach(*q, jetzt);
                    }
                }
                // Runs outside the lock, so the handler may queue tasks or cancel its own timer
                // without deadlocking.
                q->tick();
            });
        }
    }

    void aufraeumen() {
        // A source with a waiting task stays until that task has cleared `anstehend`; a later pass
        // removes it.
        std::erase_if(quellen, [](const auto& q) { return q->abgebrochen && !q->anstehend; });
    }

    void laufen() {
        // Linux limits a thread name to 16 bytes including the terminator and rejects longer ones,
        // so a label of 20 bytes loses its first 5.
        const std::string name =
            bezeichnung.size() > 15 ? bezeichnung.substr(bezeichnung.size() - 15) : bezeichnung;
        pthread_setname_np(pthread_self(), name.c_str());

        std::unique_lock lock(sperre);
        std::vector<pollfd> fds;
        std::vector<std::shared_ptr<Quelle>> beobachtet;
        for (;;) {
            // Tested before each task, so shutdown takes effect after the running task.
            if (beenden) {
                return;
            }
            faelligeEinreihen();
            if (!aufgaben.empty()) {
                Aufgabe aufgabe = std::move(aufgaben.front());
                aufgaben.pop_front();
                lock.unlock();
                aufgabe();
                aufgabe = nullptr; // captured state dies outside the lock
                lock.lock();
                // Starts over after each task, so ticks that came due and a shutdown are noticed
                // before the next one; descriptors are polled only once the list is empty.
                continue;
            }
            aufraeumen();

            // The eventfd takes slot 0, so `fds[i]` belongs to `beobachtet[i - 1]`; the two lists
            // must grow together.
            fds.assign(1, pollfd{wecker, POLLIN, 0});
            beobachtet.clear();
            std::optional<Zeitpunkt> frist;
            for (const auto& q : quellen) {
                // Leaving out a descriptor whose handler is still pending stops ppoll from
                // returning at once, again and again, for the same unread data.
                if (q->abgebrochen || q->anstehend) {
                    continue;
                }
                if (q->istZeitgeber) {
                    if (!frist || q->naechste < *frist) {
                        frist = q->naechste;
                    }
                } else {
                    fds.push_back(pollfd{q->fd, POLLIN, 0});
                    beobachtet.push_back(q);
                }
            }
            // A null `grenze` waits until a descriptor or the eventfd reports. That is the case
            // without a timer and with a clock that does not run by itself.
            timespec warten{};
            timespec* grenze = nullptr;
            if (frist && uhr->laeuftVonSelbst()) {
                // A deadline that passed since the check above would give a negative timeout,
                // which ppoll rejects; zero makes it return at once.
                const auto rest = std::max(*frist - uhr->jetzt(), Dauer::zero());
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(rest).count();
                // ppoll wants nanoseconds below one second: 2'500'000'000 ns becomes 2 s and
                // 500'000'000 ns.
                warten.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
                warten.tv_nsec = static_cast<long>(ns % 1'000'000'000);
                grenze = &warten;
            }
            // A change made between this unlock and ppoll is not lost: its write leaves the
            // eventfd readable, so ppoll returns at once.
            lock.unlock();
            const int n = ::ppoll(fds.data(), fds.size(), grenze, nullptr);
            if (n > 0 && (fds[0].revents & POLLIN)) {
                std::uint64_t zaehler = 0;
                // Reading resets the counter to 0, however many wakes it gathered; otherwise the
                // next ppoll would return immediately.
                [[maybe_unused]] const auto r = ::read(wecker, &zaehler, sizeof zaehler);
            }
            lock.lock();
            // On a timeout or an interrupting signal there are no events to hand out, and the next
            // pass queues the ticks that are due.
            if (n <= 0) {
                continue;
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                const short ereignisse = fds[i].revents;
                auto& q = beobachtet[i - 1];
                // The source may have been cancelled while the lock was released for ppoll.
                if (ereignisse == 0 || q->abgebrochen) {
                    continue;
                }
                q->anstehend = true;
                aufgaben.push_back([this, q, ereignisse] {
                    {
                        std::lock_guard l(sperre);
                        if (q->abgebrochen) {
                            q->anstehend = false;
                            return;
                        }
                    }
                    q->lesbar(ereignisse);
                    std::lock_guard l(sperre);
                    // Cleared only after the handler, unlike a timer's, because the descriptor
                    // stays readable until the handler has read it.
                    q->anstehend = false;
                });
            }
        }
    }

    // Returns false once shutdown began, and the task is then dropped without running; `sync`
    // relies on this to avoid waiting for it.
    bool einreihen(Aufgabe aufgabe) {
        {
            std::lock_guard lock(sperre);
            if (beenden) {
                return false;
            }
            faelligeEinreihen();
            aufgaben.push_back(std::move(aufgabe));
        }
        wecken();
        return true;
    }
};

namespace {

class Griff final : public Ereignisquelle {
public:
    Griff(std::weak_ptr<Warteschlange::Kern> kern, std::shared_ptr<Quelle> quelle)
        : _kern(std::move(kern)), _quelle(std::move(quelle)) {}
    // Dropping the last reference to the handle cancels the source, so a caller must keep it for
    // as long as the handler should be called.
    ~Griff() override { abbrechen(); }

    void abbrechen() override;

private:
    std::weak_ptr<Warteschlange::Kern> _kern;
    std::shared_ptr<Quelle> _quelle;
};

} // namespace

void Griff::abbrechen() {
    // If the core is already gone there is nothing left to cancel, so a handle may outlive its
    // queue.
    if (const auto kern = _kern.lock()) {
        {
            std::lock_guard lock(kern->sperre);
            _quelle->abgebrochen = true;
        }
        // Wakes the thread so that it rebuilds its poll list without the cancelled descriptor
        // instead of sleeping on it.
        kern->wecken();
    }
}

Warteschlange::Warteschlange(std::string bezeichnung, std::shared_ptr<Uhr> uhr)
    : _kern(std::make_shared<Kern>()) {
    _kern->bezeichnung = std::move(bezeichnung);
    _kern->uhr = std::move(uhr);
    _kern->wecker = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (_kern->wecker < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    // Comes after the eventfd check, so a constructor that throws leaves no dead queue registered
    // with the clock.
    _kern->uhr->anmelden(*this);
    // The thread keeps the core alive, so a queue dropped from one of its own tasks still works.
    _kern->faden = std::thread([kern = _kern] { kern->laufen(); });
}

Warteschlange::~Warteschlange() {
    _kern->uhr->abmelden(*this);
    std::deque<Aufgabe> rest;
    std::vector<std::shared_ptr<Quelle>> quellen;
    {
        std::lock_guard lock(_kern->sperre);
        _kern->beenden = true;
        // Swapped out rather than cleared here: captured state may own a handle whose destructor
        // takes this same lock, which would deadlock.
        rest.swap(_kern->aufgaben);
        quellen.swap(_kern->quellen);
    }
    _kern->wecken();
    // A thread cannot join itself, so when the last owner lets go inside a task the thread is
    // detached and ends once that task returns.
    if (aufDieserSchlange()) {
        _kern->faden.detach();
    } else {
        _kern->faden.join();
    }
    // Dropped tasks and handlers are destroyed here, outside the lock.
}

const std::string& Warteschlange::bezeichnung() const {
    return _kern->bezeichnung;
}
Uhr& Warteschlange::uhr() const {
    return *_kern->uhr;
}
bool Warteschlange::aufDieserSchlange() const {
    return std::this_thread::get_id() == _kern->faden.get_id();
}

void Warteschlange::async(Aufgabe aufgabe) {
    _kern->einreihen(std::move(aufgabe));
}

void Warteschlange::sync(Aufgabe aufgabe) {
    if (aufDieserSchlange()) {
        throw std::logic_error("Warteschlange::sync auf der eigenen Schlange: " + _kern->bezeichnung);
    }
    std::mutex m;
    std::condition_variable cv;
    bool fertig = false;
    // Capturing the locals by reference works because this function does not return before the
    // task has set `fertig`.
    const bool eingereiht = _kern->einreihen([&] {
        aufgabe();
        std::lock_guard lock(m);
        fertig = true;
        // Notified with `m` held, so the waiter cannot return and destroy `cv` during the call.
        cv.notify_one();
    });
    if (!eingereiht) {
        return;
    }
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return fertig; });
}

namespace {

std::shared_ptr<Ereignisquelle> anmelden(const std::shared_ptr<Warteschlange::Kern>& kern,
                                         std::shared_ptr<Quelle> q) {
    {
        std::lock_guard lock(kern->sperre);
        kern->quellen.push_back(q);
    }
    kern->wecken();
    return std::make_shared<Griff>(kern, std::move(q));
}

} // namespace

std::shared_ptr<Ereignisquelle> Warteschlange::zeitgeber(Zeitpunkt erste, Dauer periode, Aufgabe handler) {
    if (periode <= Dauer::zero()) {
        throw std::invalid_argument("Warteschlange::zeitgeber: Periode muss positiv sein");
    }
    auto q = std::make_shared<Quelle>();
    q->istZeitgeber = true;
    q->erste = erste;
    q->periode = periode;
    // An `erste` that already lies in the past is due on the next pass and gives one tick, not one
    // for each missed period.
    q->naechste = erste;
    q->tick = std::move(handler);
    return anmelden(_kern, std::move(q));
}

// The queue only watches `fd` and does not close it; it stays the caller's.
std::shared_ptr<Ereignisquelle> Warteschlange::lesequelle(int fd, std::function<void(short)> handler) {
    auto q = std::make_shared<Quelle>();
    q->fd = fd;
    q->lesbar = std::move(handler);
    return anmelden(_kern, std::move(q));
}

std::optional<Warteschlange::Zeitpunkt> Warteschlange::naechsteFrist() const {
    std::lock_guard lock(_kern->sperre);
    std::optional<Zeitpunkt> frist;
    for (const auto& q : _kern->quellen) {
        // Skips the same timers as the loop's own deadline search, so a clock sees the deadline
        // the thread would wait for.
        if (q->istZeitgeber && !q->abgebrochen && !q->anstehend && (!frist || q->naechste < *frist)) {
            frist = q->naechste;
        }
    }
    return frist;
}

std::size_t Warteschlange::lesequellen() const {
    std::lock_guard lock(_kern->sperre);
    return static_cast<std::size_t>(
        std::count_if(_kern->quellen.begin(), _kern->quellen.end(),
                      [](const auto& q) { return !q->istZeitgeber && !q->abgebrochen; }));
}

} // namespace glimmwarte
