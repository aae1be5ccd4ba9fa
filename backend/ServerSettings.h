#pragma once
// Build settings of the backend client: the base URIs of the environments and the transport
// time-out. The game may override them at start-up (command line); tests point them at their
// loopback backend. Each base URI is HTTPS and ends in "/".

#include <cstdint>
#include <string>

namespace TNServer {

struct ServerSettings {
    /// Used for the LIVE environment.
    std::string liveBaseURI = "https://api.vantro.invalid/";
    /// Used for every other environment (UAT and STAGING share it).
    std::string testBaseURI = "https://api-test.vantro.invalid/";
    /// An exchange that has not finished after this many seconds of real time ends with the
    /// time-out error, so no entry waits for ever on a stalled server.
    float transportTimeoutSeconds = 30.f;
    /// Largest answer body (after decompression) accepted from the backend, so an answer fits
    /// a phone's memory once decoded; a larger one is refused before it is read.
    std::uint64_t maxAnswerBytes = 16ull * 1024 * 1024;

    /// The process-wide settings the client reads at Initialise and at each send.
    static ServerSettings& Current() {
        static ServerSettings s_current;
        return s_current;
    }
};

}  // namespace TNServer
