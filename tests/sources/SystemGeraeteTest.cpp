#include "sources/Geraeteschicht.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <linux/videodev2.h>
#include <poll.h>

using namespace glimmwarte;

// The real device layer on files that are not video devices: the kernel's errors come back as
// −errno, as the camera source expects.
TEST(SystemGeraete, FehlerKommenAlsNegativeErrnoZurueck) {
    auto geraete = systemGeraete();
    EXPECT_EQ(geraete->zugriff(), Zugriff::erlaubt);
    EXPECT_EQ(geraete->open("/gibt/es/nicht"), -ENOENT);

    const int fd = geraete->open("/dev/null");
    ASSERT_GE(fd, 0);
    v4l2_capability faehigkeiten{};
    EXPECT_EQ(geraete->ioctl(fd, VIDIOC_QUERYCAP, &faehigkeiten), -ENOTTY);
    int fehler = 0;
    EXPECT_EQ(geraete->mmap(fd, 4096, 0, fehler), nullptr);
    EXPECT_EQ(fehler, ENODEV);
    EXPECT_TRUE(geraete->poll(fd, POLLIN) & POLLIN);
    EXPECT_EQ(geraete->close(fd), 0);
    EXPECT_EQ(geraete->close(fd), -EBADF);
    EXPECT_EQ(geraete->poll(fd, POLLIN), POLLNVAL);

    bool gefragt = false;
    geraete->zugriffErbitten([&](bool erteilt) { gefragt = erteilt; });
    EXPECT_TRUE(gefragt);
}
