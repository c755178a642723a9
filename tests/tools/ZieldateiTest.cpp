/*
 * Checks how both programs treat their output files, mostly by running them and comparing the
 * folder's contents before and after. A regular target must appear complete or not at all, and an
 * existing one may be replaced only with -f and must survive a failed or interrupted run. Devices,
 * pipes and the caller's own descriptors are written directly instead. A table of writing command
 * lines is shared by the tests for existing files and for failed writes; the last test uses
 * Zieldatei itself to check what is kept of a recording that stops early.
 */
#include "Lauf.h"

#include "frames/HikBild.h"
#include "frames/RohRahmen.h"
#include "tools/Zieldatei.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

const std::string roh = GLIMMWARTE_ROH;
const std::string szene = GLIMMWARTE_SZENE;

std::vector<std::uint8_t> rahmen(int n) {
    std::vector<std::uint16_t> w(HikBild::pixel);
    for (int i = 0; i < HikBild::pixel; ++i) {
        // A ramp of 5 steps a column and 3 a row, from 3000 + n to 4848 + n, so neighbouring
        // frames differ by one step everywhere.
        w[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(3000 + (i % 256) * 5 + (i / 256) * 3 + n);
    }
    return rohRahmen(w);
}

// The names in `ordner`, hidden ones included.
std::set<std::string> namen(const TempOrdner& ordner) {
    std::set<std::string> n;
    // The listing includes names starting with a dot, so a temporary file left behind makes the
    // comparisons with the expected set fail.
    for (const auto& e : std::filesystem::directory_iterator(ordner.pfad())) {
        n.insert(e.path().filename().string());
    }
    return n;
}

void schreiben(const std::filesystem::path& pfad, const std::string& text) {
    std::FILE* f = std::fopen(pfad.c_str(), "wb");
    // A failed ASSERT returns only from this helper, not from the test that called it.
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

// One writing command line; `ziele` are the files it makes, relative to the folder.
struct Schreiber {
    std::string programm;
    std::vector<std::string> woerter;
    // The order matters: one test puts an old file only at the last name and then expects none of
    // the earlier ones to be made.
    std::vector<std::string> ziele;
};

// Every writing command of both programs, on the recording "a.yuyv" in `o`.
std::vector<Schreiber> schreiber(const TempOrdner& o) {
    const std::string a = (o / "a.yuyv").string();
    return {
        {szene, {(o / "s.yuyv").string(), "--bilder", "2"}, {"s.yuyv"}},
        {roh, {"pgm", a, "0", (o / "p.pgm").string()}, {"p.pgm"}},
        {roh,
         {"bild", a, "0", (o / "b.png").string(), "--wasserfall", "0,0,9,9"},
         {"b.png", "b-wasserfall.png"}},
        {roh, {"ton", a, (o / "t.wav").string()}, {"t.wav"}},
        {roh, {"video", a, (o / "v.mp4").string(), "--roh", (o / "v.yuyv").string()}, {"v.mp4", "v.yuyv"}},
        {roh, {"foto", a, "0", o.pfad().string(), "F"}, {"F.png", "F.json", "F.yuyv"}},
    };
}

std::string text(const std::vector<std::string>& w) {
    std::string t;
    for (const auto& s : w) {
        t += s + " ";
    }
    return t;
}

} // namespace

TEST(Zieldatei, DevFullBleibtEinGeraet) {
    const TempOrdner ordner;
    aufnahmeSchreiben(ordner / "a.yuyv", 1, rahmen);
    const std::string a = (ordner / "a.yuyv").string();
    const std::vector<Fehlerfall> faelle = {
        {{"/dev/full", "--bilder", "2"}, 1, "kein Platz mehr auf dem Datenträger"},
    };
    fehlerPruefen(szene, faelle);
    fehlerPruefen(roh, {
                           {{"pgm", a, "0", "/dev/full"}, 1, "kein Platz mehr auf dem Datenträger"},
                           {{"bild", a, "0", "/dev/full"}, 1, "kein Platz mehr auf dem Datenträger"},
                           {{"ton", a, "/dev/full"}, 1, "kein Platz mehr auf dem Datenträger"},
                       });
    struct stat s {};
    // lstat looks at the name itself, so a regular file or a link that had taken the device's
    // place would be noticed.
    ASSERT_EQ(::lstat("/dev/full", &s), 0);
    EXPECT_TRUE(S_ISCHR(s.st_mode));
    // Nothing may be left in the recording's folder either.
    EXPECT_EQ(namen(ordner), std::set<std::string>{"a.yuyv"});
}

TEST(Zieldatei, VorhandeneDateiNurMitF) {
    const TempOrdner ordner;
    aufnahmeSchreiben(ordner / "a.yuyv", 2, rahmen);
    for (const Schreiber& s : schreiber(ordner)) {
        SCOPED_TRACE(text(s.woerter));
        // Only the last of the files exists: a command writes none of them over.
        schreiben(ordner / s.ziele.back(), "alt");
        const Lauf verweigert = ausfuehren(s.programm, s.woerter);
        EXPECT_EQ(verweigert.status, 1);
        EXPECT_NE(verweigert.fehler.find("gibt es schon"), std::string::npos) << verweigert.fehler;
        // The refusal is one line, without the usage text.
        EXPECT_EQ(zeilen(verweigert.fehler).size(), 1U) << verweigert.fehler;
        // Comparing inside EXPECT_TRUE keeps a failure from printing a whole picture or video into
        // the log.
        EXPECT_TRUE(dateiLesen(ordner / s.ziele.back()) == "alt");
        // Written as i + 1 < size so that the last name, the one that does exist, is left out.
        for (std::size_t i = 0; i + 1 < s.ziele.size(); ++i) {
            EXPECT_FALSE(std::filesystem::exists(ordner / s.ziele[i])) << s.ziele[i];
        }
        for (const char* f : {"-f", "--ueberschreiben"}) {
            auto w = s.woerter;
            w.push_back(f);
            // The replacement keeps the old file's permissions.
            std::filesystem::permissions(ordner / s.ziele.back(), std::filesystem::perms::owner_read |
                                                                      std::filesystem::perms::owner_write);
            const Lauf lauf = ausfuehren(s.programm, w);
            EXPECT_EQ(lauf.status, 0) << lauf.fehler;
            for (const auto& z : s.ziele) {
                // More than the 3 bytes of "alt", so each file was really written anew.
                EXPECT_GT(std::filesystem::file_size(ordner / z), 3U) << z;
            }
            EXPECT_EQ(std::filesystem::status(ordner / s.ziele.back()).permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            // Puts the old file back for the second spelling of the option.
            schreiben(ordner / s.ziele.back(), "alt");
        }
        for (const auto& z : s.ziele) {
            // The next command must find none of its targets in place.
            std::filesystem::remove(ordner / z);
        }
    }
    EXPECT_EQ(namen(ordner), std::set<std::string>{"a.yuyv"});
}

TEST(Zieldatei, FehlgeschlagenesSchreibenLaesstNichtsZurueck) {
    // A file size limit of 512 bytes makes the first large write fail (EFBIG instead of the
    // signal); the old file of an -f run stays as it was.
    const TempOrdner ordner;
    aufnahmeSchreiben(ordner / "a.yuyv", 2, rahmen);
    for (const Schreiber& s : schreiber(ordner)) {
        for (const bool vorhanden : {false, true}) {
            SCOPED_TRACE(text(s.woerter) + (vorhanden ? "-f" : ""));
            // The words after the script become $0, the program, and "$@", its arguments. exec
            // replaces the shell, and both the size limit and the ignored SIGXFSZ carry over to
            // the program, so a write past the limit returns an error instead of ending the
            // process.
            std::vector<std::string> w = {"-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" \"$@\"", s.programm};
            w.insert(w.end(), s.woerter.begin(), s.woerter.end());
            if (vorhanden) {
                w.push_back("-f");
                for (const auto& z : s.ziele) {
                    // Here each target exists beforehand, so a command with several files must
                    // leave the whole set untouched.
                    schreiben(ordner / z, "alt");
                }
            }
            const Lauf lauf = ausfuehren("/bin/sh", w);
            EXPECT_EQ(lauf.status, 1) << lauf.fehler;
            EXPECT_EQ(zeilen(lauf.fehler).size(), 1U) << lauf.fehler;
            std::set<std::string> erwartet = {"a.yuyv"};
            for (const auto& z : s.ziele) {
                if (vorhanden) {
                    erwartet.insert(z);
                    EXPECT_TRUE(dateiLesen(ordner / z) == "alt") << z;
                }
            }
            // Compares the full listing: without old files only the recording may remain, so
            // partial and temporary files are both ruled out.
            EXPECT_EQ(namen(ordner), erwartet);
            for (const auto& z : s.ziele) {
                // Removing a name that does not exist is no error, so the case without old files
                // needs no check.
                std::filesystem::remove(ordner / z);
            }
        }
    }
}

TEST(Zieldatei, FifoWirdDirektBeschrieben) {
    const TempOrdner ordner;
    const auto fifo = ordner / "rohr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Lauf lauf;
    // Opening a pipe for writing waits until a reader opens it, so the program has to run beside
    // this thread. The thread fills lauf, which may be read only after join().
    std::thread schreiber([&] { lauf = ausfuehren(szene, {fifo.string(), "--bilder", "2"}); });
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t gelesen = 0;
    char puffer[65536];
    // read() returns 0 once the writer has closed its end, which ends the loop; a failed open
    // skips it.
    for (ssize_t n; fd >= 0 && (n = ::read(fd, puffer, sizeof puffer)) > 0;) {
        gelesen += static_cast<std::size_t>(n);
    }
    ::close(fd);
    schreiber.join();
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(gelesen, 2U * HikBild::rohBytes);
    // Had the program written a new file and renamed it into place, the pipe would be gone.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(namen(ordner), std::set<std::string>{"rohr"});
}

// /dev/stdout and /dev/fd/N are the caller's own descriptors, taken as they are: a `>>`
// redirection keeps what the file held, and nothing is truncated.
TEST(Zieldatei, EigeneAusgabeWirdNichtNeuGeoeffnet) {
    const TempOrdner ordner;
    const auto datei = ordner / "sammlung";
    for (const std::string ziel : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        schreiben(datei, "alt");
        // The shell opens the file for appending as descriptor 1 and then becomes the program,
        // whose target names that same descriptor. Opening the file anew could truncate it or
        // start at its beginning.
        const Lauf lauf = ausfuehren(
            "/bin/sh", {"-c", "exec \"$0\" \"$1\" --bilder 1 >> \"$2\"", szene, ziel, datei.string()});
        ASSERT_EQ(lauf.status, 0) << ziel << ": " << lauf.fehler;
        // The 3 old bytes plus one frame: appended, not replaced.
        EXPECT_EQ(std::filesystem::file_size(datei), 3U + HikBild::rohBytes) << ziel;
        std::ifstream f(datei, std::ios::binary);
        std::string anfang(3, '\0');
        f.read(anfang.data(), 3);
        EXPECT_EQ(anfang, "alt") << ziel;
    }
}

TEST(Zieldatei, AbbruchDurchSignalLaesstNichtsZurueck) {
    const TempOrdner ordner;
    // Enough frames that a video is still being made when the signal arrives.
    aufnahmeSchreiben(ordner / "a.yuyv", 250, rahmen);
    const std::string a = (ordner / "a.yuyv").string();
    struct Fall {
        std::string programm;
        std::vector<std::string> woerter;
        int signal;
        // An old file at "z.*" that an -f run must leave as it was.
        std::string alt;
    };
    const std::string z = (ordner / "z").string();
    // A million frames would take about 100 GB, so these runs cannot finish before they are
    // interrupted. The last case has an old file for only one of its two outputs, so the other
    // must vanish while the old one stays.
    const Fall faelle[] = {
        {szene, {z + ".yuyv", "--bilder", "1000000"}, SIGINT, ""},
        {szene, {z + ".yuyv", "--bilder", "1000000", "-f"}, SIGHUP, "z.yuyv"},
        {roh, {"video", a, z + ".mp4"}, SIGTERM, ""},
        {roh, {"video", a, z + ".mp4", "--roh", z + ".yuyv", "-f"}, SIGINT, "z.mp4"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(text(f.woerter));
        std::set<std::string> vorher = {"a.yuyv"};
        if (!f.alt.empty()) {
            schreiben(ordner / f.alt, "alt");
            vorher.insert(f.alt);
        }
        const pid_t pid = starten(f.programm, f.woerter);
        // Interrupted once its first output has appeared.
        const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The listing grows as soon as an output exists under any name, a temporary one included.
        // The limit of 30 seconds keeps a program that never starts writing from blocking the
        // test.
        while (namen(ordner).size() == vorher.size() && std::chrono::steady_clock::now() < bis) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Gives the program time to get into its writing, so that the signal does not meet it just
        // after opening the file.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(::kill(pid, f.signal), 0);
        const int zustand = abwarten(pid);
        // The process must end by the signal itself and not by an ordinary exit after cleaning up,
        // so that its caller can tell it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(zustand)) << zustand;
        // WTERMSIG has a meaning only for a process ended by a signal; 0 stands in otherwise and
        // cannot equal the expected number.
        EXPECT_EQ(WIFSIGNALED(zustand) ? WTERMSIG(zustand) : 0, f.signal);
        EXPECT_EQ(namen(ordner), vorher);
        if (!f.alt.empty()) {
            EXPECT_TRUE(dateiLesen(ordner / f.alt) == "alt");
            std::filesystem::remove(ordner / f.alt);
        }
    }
}

TEST(Zieldatei, MeldungenNennenDieUrsache) {
    const TempOrdner ordner;
    aufnahmeSchreiben(ordner / "a.yuyv", 1, rahmen);
    const std::string a = (ordner / "a.yuyv").string();
    const std::string o = ordner.pfad().string();
    const std::string fehlt = (ordner / "fehlt").string();
    schreiben(ordner / "datei", "x");
    const std::string datei = (ordner / "datei").string();
    // A photo named "voll" writes its picture to this link and so to the full device, which makes
    // a command with several files fail on just one of them.
    std::filesystem::create_symlink("/dev/full", ordner / "voll.png");
    // Missing or unsuitable folders and a full device give status 1, an unsuitable file ending or
    // an empty name status 2. The ending is matched regardless of case, as the row with "v.MP4"
    // shows.
    fehlerPruefen(
        roh,
        {
            {{"foto", a, "0", fehlt, "F"}, 1, "Ordner " + fehlt + " gibt es nicht"},
            {{"foto", a, "0", datei, "F"}, 1, datei + " ist kein Ordner"},
            {{"foto", a, "0", o, "voll"}, 1, "kein Platz mehr auf dem Datenträger"},
            {{"foto", a, "0", o, ""}, 2, "NAME ist leer"},
            {{"pgm", a, "0", fehlt + "/p.pgm"}, 1, "Ordner " + fehlt + " gibt es nicht"},
            {{"bild", a, "0", fehlt + "/b.png"}, 1, "Ordner " + fehlt + " gibt es nicht"},
            {{"ton", a, fehlt + "/t.wav"}, 1, "Ordner " + fehlt + " gibt es nicht"},
            {{"video", a, fehlt + "/v.mp4"}, 1, "Ordner " + fehlt + " gibt es nicht"},
            {{"video", a, o + "/v.mp4", "--roh", fehlt + "/v.yuyv"}, 1, "Ordner " + fehlt + " gibt es nicht"},
            {{"aufnehmen", fehlt + "/a.yuyv"}, 1, "Ordner " + fehlt + " gibt es nicht"},
            {{"video", a, o + "/v.png"}, 2, "Endung .png"},
            {{"video", a, o + "/v.mp4", "--roh", o + "/v.MP4"}, 2, "Endung .MP4"},
            {{"bild", a, "0", o + "/x.mp4"}, 2, "Endung .mp4"},
            {{"ton", a, o + "/x.png"}, 2, "Endung .png"},
            {{"pgm", a, "0", o + "/x.wav"}, 2, "Endung .wav"},
            {{"aufnehmen", o + "/x.mp4"}, 2, "Endung .mp4"},
        });
    fehlerPruefen(szene, {
                             {{fehlt + "/s.yuyv"}, 1, "Ordner " + fehlt + " gibt es nicht"},
                             {{datei + "/s.yuyv"}, 1, datei + " ist kein Ordner"},
                             {{o + "/s.png"}, 2, "Endung .png"},
                         });
    // The link is still there, and the failed photo has left neither its JSON nor its raw file.
    EXPECT_EQ(namen(ordner), (std::set<std::string>{"a.yuyv", "datei", "voll.png"}));
    struct stat s {};
    ASSERT_EQ(::lstat("/dev/full", &s), 0);
    EXPECT_TRUE(S_ISCHR(s.st_mode));
}

TEST(Zieldatei, BehaltenKuerztAufGanzeStuecke) {
    // What `aufnehmen` keeps when its recording stops early: whole frames only, or no file.
    const TempOrdner ordner;
    struct Fall {
        std::size_t bytes;
        std::int64_t stuecke;
    };
    // Whole pieces of 100 bytes: 250 keeps 2 and drops 50 bytes, 99 keeps none, 300 keeps all 3.
    for (const Fall f : {Fall{250, 2}, Fall{99, 0}, Fall{300, 3}}) {
        SCOPED_TRACE(f.bytes);
        const auto pfad = ordner / "r.yuyv";
        Zieldatei ziel(pfad.string(), {.behaltenJe = 100});
        const std::vector<std::uint8_t> bytes(f.bytes, 7);
        // The halves do not end on a piece, for example 125 and 125 bytes, so the count must go by
        // the total and not by single calls.
        ziel.schreiben(std::span(bytes).first(f.bytes / 2));
        ziel.schreiben(std::span(bytes).subspan(f.bytes / 2));
        // Until ganzeBehalten() is called, the target name must not exist.
        EXPECT_FALSE(std::filesystem::exists(pfad));
        EXPECT_EQ(ziel.ganzeBehalten(), f.stuecke);
        EXPECT_EQ(dateiLesen(pfad).size(), static_cast<std::size_t>(f.stuecke) * 100);
        // With no whole piece there is no file at all, not an empty one, and no temporary name
        // remains.
        EXPECT_EQ(namen(ordner), f.stuecke > 0 ? std::set<std::string>{"r.yuyv"} : std::set<std::string>{});
        std::filesystem::remove(pfad);
    }
}
