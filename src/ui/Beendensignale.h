#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <initializer_list>
#include <memory>

namespace glimmwarte {

/// Turns SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C in a terminal) into an orderly quit of the
/// event loop, so that a running recording is finished like on any other way out. The handler
/// only writes a byte into a pipe; everything else happens on the main thread.
class Beendensignale : public QObject {
    Q_OBJECT

public:
    explicit Beendensignale(QObject* parent = nullptr);
    ~Beendensignale() override;

signals:
    /// On the main thread, once per signal received.
    void empfangen(int signal);

private:
    void lesen();

    int _lesen = -1;
    std::unique_ptr<QSocketNotifier> _melder;
};

} // namespace glimmwarte
