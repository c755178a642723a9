// The studio reveals a saved file through the session bus. A bus of its own runs for this program,
// with a stand-in file manager on a second connection.
#include "StudioTestbett.h"
#include "output/QtUmgebung.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <gtest/gtest.h>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

// Takes the reveal calls under the interface name given in the class info. It keeps the arguments
// of the latest call and counts the calls, so a test can wait for aufrufe to rise before it looks
// at them.
class Dateimanagerattrappe : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList uris;
    QString startId;
    int aufrufe = 0;
public slots:
    void ShowItems(const QStringList& u, const QString& s) {
        uris = u;
        startId = s;
        ++aufrufe;
    }
};

/// A private session bus for the whole program, started before anything asks for one.
class Sitzungsbus : public ::testing::Environment {
public:
    void SetUp() override {
        // Without forking, the daemon stays the child that TearDown can kill; its address arrives
        // as a line on standard output.
        _daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(_daemon.waitForStarted(10000)) << "dbus-daemon fehlt";
        ASSERT_TRUE(_daemon.waitForReadyRead(10000));
        adresse = QString::fromUtf8(_daemon.readLine().trimmed());
        // Qt looks at this variable when it first opens the session bus, so it has to be set
        // before the first studio exists.
        qputenv("DBUS_SESSION_BUS_ADDRESS", adresse.toUtf8());
    }
    void TearDown() override {
        _daemon.kill();
        _daemon.waitForFinished();
    }
    // Static so that a test can open a second connection to the same bus.
    static inline QString adresse;

private:
    QProcess _daemon;
};

// The initialiser registers the environment before main starts, early enough for GoogleTest to run
// SetUp ahead of the first test. GoogleTest owns the object and deletes it.
const bool busDa = (::testing::AddGlobalTestEnvironment(new Sitzungsbus), true);

struct Aufbau2 {
    Einstellungsordner einstellungen;
    TempOrdner tmp;
    // Spaces and umlauts in the folder show whether the address is encoded.
    std::filesystem::path ablage = tmp / "Ablage mit Ä";
    Linkfaenger oeffner;
    std::unique_ptr<Aufbau> a;
    QString foto;

    Aufbau2() {
        // Set before the studio is built, so that file addresses opened through Qt end up in
        // oeffner instead of starting a program.
        QDesktopServices::setUrlHandler("file", &oeffner, "oeffnen");
        a = std::make_unique<Aufbau>(
            Umgebung{{"GLIMMWARTE_ORDNER", QString::fromStdString(ablage.string())}});
        // A photo needs a frame. If none is taken, foto stays empty, which both tests check first.
        a->studio->verarbeiter()->verarbeiten(szenenBild(0));
        foto = a->studio->foto().value_or(QString());
        fotosAbwarten(*a->studio);
    }
    // Runs before the members are destroyed, so Qt no longer refers to oeffner when it goes.
    ~Aufbau2() { QDesktopServices::unsetUrlHandler("file"); }
};

} // namespace

TEST(StudioDateimanager, ZeigtDieDateiUeberDenSitzungsbus) {
    // A named connection apart from the studio's, so that the call really crosses the bus.
    QDBusConnection verwalter = QDBusConnection::connectToBus(Sitzungsbus::adresse, "dateimanager");
    ASSERT_TRUE(verwalter.isConnected());
    Dateimanagerattrappe dm;
    ASSERT_TRUE(
        verwalter.registerObject("/org/freedesktop/FileManager1", &dm, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(verwalter.registerService("org.freedesktop.FileManager1"));

    Aufbau2 t;
    ASSERT_FALSE(t.foto.isEmpty());
    t.a->studio->ordnerZeigen();
    ASSERT_TRUE(warteAuf([&] { return dm.aufrufe > 0; }, 10));
    EXPECT_EQ(dm.uris, QStringList{QUrl::fromLocalFile(t.foto).toString(QUrl::FullyEncoded)});
    // The space becomes %20, and Ä, which is the bytes C3 84 in UTF-8, becomes %C3%84.
    EXPECT_TRUE(dm.uris.value(0).contains("Ablage%20mit%20%C3%84")) << dm.uris.value(0).toStdString();
    EXPECT_TRUE(dm.startId.isEmpty());
    // Success here means that the full second passes without an opened address.
    EXPECT_FALSE(warteAuf([&] { return !t.oeffner.urls.isEmpty(); }, 1))
        << "a successful reply needs no fallback";

    // The name is given up so that the next test finds no file manager on the shared bus.
    verwalter.unregisterService("org.freedesktop.FileManager1");
    QDBusConnection::disconnectFromBus("dateimanager");
}

TEST(StudioDateimanager, OhneDateimanagerOeffnetEsDenOrdner) {
    Aufbau2 t;
    ASSERT_FALSE(t.foto.isEmpty());
    // Makes sure that the fallback is really what is being tested.
    ASSERT_FALSE(
        QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.FileManager1"));
    t.a->studio->ordnerZeigen();
    // The error reply comes asynchronously.
    ASSERT_TRUE(warteAuf([&] { return !t.oeffner.urls.isEmpty(); }, 10));
    // The fallback opens the folder itself, not the photo in it.
    EXPECT_EQ(t.oeffner.urls[0], QUrl::fromLocalFile(QString::fromStdString(t.ablage.string())));
}

#include "DateimanagerTest.moc"
