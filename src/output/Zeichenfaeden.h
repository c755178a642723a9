#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace glimmwarte {

/// A few threads that take jobs in the order given, each job on whichever thread is idle: the
/// pictures of a converted recording, drawn while the encoder works on earlier ones. It bounds
/// nothing itself; whoever gives the jobs limits how many are in flight.
class Zeichenfaeden {
public:
    explicit Zeichenfaeden(int anzahl);
    /// Runs every job given so far, then ends the threads.
    ~Zeichenfaeden();
    Zeichenfaeden(const Zeichenfaeden&) = delete;
    Zeichenfaeden& operator=(const Zeichenfaeden&) = delete;

    void geben(std::function<void()> auftrag);

    /// The threads' name.
    static constexpr const char* name = "zeichnen";

private:
    void laufen();

    std::mutex _mutex;
    std::condition_variable _signal;
    std::deque<std::function<void()>> _auftraege;
    bool _schluss = false;
    std::vector<std::thread> _faeden;
};

} // namespace glimmwarte
