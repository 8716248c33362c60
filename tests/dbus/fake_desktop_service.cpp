// A stand-in desktop service as a program of its own, for the real-window tests: takes the name
// of the desktop portal ("portal") or of the desktop's screen saver ("screensaver") on the
// session bus, says "ready", then prints every call it answers, a line each, until it is ended.

#include "fake_desktop_services.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool portal = argc == 2 && qstrcmp(argv[1], "portal") == 0;
    if (!portal && !(argc == 2 && qstrcmp(argv[1], "screensaver") == 0)) {
        std::fprintf(stderr, "usage: fake_desktop_service portal|screensaver\n");
        return 2;
    }
    const auto service =
        makeFakeService(portal ? FakeInhibitService::Kind::Portal : FakeInhibitService::Kind::ScreenSaver);
    service->setLog([](const QString& line) {
        std::printf("%s\n", qUtf8Printable(line));
        std::fflush(stdout);
    });
    if (!service->start()) {
        std::fprintf(stderr, "fake_desktop_service: cannot take the name on the session bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
