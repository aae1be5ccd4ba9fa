// Serves the loopback backend on 127.0.0.1 until interrupted:
//   vantro-testbackend --cert server.pem --key server.key [--port 8443] [--fixtures DIR]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "LoopbackBackend.h"

namespace {
volatile std::sig_atomic_t s_stop = 0;
void OnSignal(int) {
    s_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    std::string cert, key, fixtures = VANTRO_LOOPBACK_FIXTURES;
    int port = 8443;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--cert")
            cert = value;
        else if (flag == "--key")
            key = value;
        else if (flag == "--port")
            port = std::atoi(value.c_str());
        else if (flag == "--fixtures")
            fixtures = value;
        else {
            std::fprintf(stderr, "unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    if (cert.empty() || key.empty()) {
        std::fputs("usage: vantro-testbackend --cert FILE --key FILE [--port N] [--fixtures DIR]\n",
                   stderr);
        return 2;
    }
    TestBackend::LoopbackBackend backend(cert, key, fixtures);
    if (!backend.Start(port)) {
        std::fprintf(stderr, "cannot serve on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("loopback backend at %s (fixtures %s)\n", backend.BaseUrl().c_str(),
                fixtures.c_str());
    std::fflush(stdout);
    // One line per request, so a game run against this server shows what it asked for.
    std::size_t printed = 0;
    while (!s_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto requests = backend.Requests();
        for (; printed < requests.size(); ++printed) {
            const auto& r = requests[printed];
            std::printf("%s %s%s%s\n", r.method.c_str(), r.path.c_str(),
                        r.playerId.empty() ? "" : (" player " + r.playerId).c_str(),
                        r.signaturePresent ? (r.signatureValid ? " signed" : " BAD SIGNATURE")
                                           : " unsigned");
        }
        std::fflush(stdout);
    }
    backend.Stop();
    return 0;
}
