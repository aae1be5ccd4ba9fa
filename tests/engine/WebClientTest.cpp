// Web exchanges against a loopback HTTPS server with a CA made for the run. Waits are bounded
// loops of frames (with WaitForActivity to avoid spinning); nothing asserts on elapsed time.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EngineTestSupport.h"
#include "WebTestServer.h"
#include "engine/render/Texture2D.h"
#include "engine/web/ImageHeader.h"
#include "engine/web/WebClient.h"

using Engine::WebClient;
using Engine::WebRequest;

namespace {

// A 3x2 PNG with a known colour per pixel, encoded by SDL2_image.
std::vector<std::uint8_t> MakePng() {
    // RGBA32 names the byte order in memory, so the four writes below are R, G, B, A on any
    // platform.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Rows are stepped by pitch, which may be larger than 3 * 4 bytes. The pixel at 2, 1
            // becomes 200, 200, 7, 255, the value the texture test looks for.
            std::uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = static_cast<std::uint8_t>(x * 100);
            p[1] = static_cast<std::uint8_t>(y * 200);
            p[2] = 7;
            p[3] = 255;
        }
    }
    // The memory stream cannot grow, so the buffer starts far larger than the 24 bytes of raw
    // pixels need.
    std::vector<std::uint8_t> buffer(4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The last argument 0 keeps the stream open, because its position is still needed.
    IMG_SavePNG_RW(s, rw, 0);
    // The write position is the encoded length. It has to be read before the stream is closed.
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buffer;
}

// A PNG header that claims `w` x `h` pixels, followed by nothing useful.
std::vector<std::uint8_t> PngHeaderClaiming(std::uint32_t w, std::uint32_t h) {
    // The PNG signature, then the IHDR chunk's length and type. The length 13 covers two sides of
    // four bytes and five bytes of format.
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores numbers with the high byte first: 60000 is written as 00 00 EA 60.
    for (std::uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    // Five bytes finish IHDR: 8 bits a channel, RGBA, and zeros for compression, filter and
    // interlace. The last four stand where the checksum belongs and are not computed, so the tests
    // count on ImageHeader::Read not checking it.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// The start of a JPEG: SOI, an APP0 segment, then a baseline frame header of `w` x `h`.
std::vector<std::uint8_t> JpegHeader(std::uint16_t w, std::uint16_t h) {
    // These 20 bytes are the two of SOI, the two of the APP0 marker and a segment of 16, whose
    // length field counts itself.
    std::vector<std::uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F',
                                   0,    1,    1,    0,    0,    1,    0,   1,   0,   0};
    // The frame header stores height before width. For 512 x 256 the bytes are 01 00 and then 02
    // 00, so a reader that swaps them gets the wrong size.
    b.insert(b.end(), {0xFF, 0xC0, 0x00, 0x11, 0x08, static_cast<std::uint8_t>(h >> 8),
                       static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(w >> 8),
                       static_cast<std::uint8_t>(w), 3});
    // Three bytes for each of the three components, left zero; with them the segment has its
    // declared 17 bytes.
    b.resize(b.size() + 9, 0);
    return b;
}

// Each test gets its own server and world, while the certificates are shared by the whole suite.
// Handlers run on the server's threads and capture the fixture, so what they record is guarded by
// m_mutex and stalled ones are held at m_gate.
class WebExchangeTest : public EngineTest::EngineFixture {
protected:
    // Made once for the suite and freed in TearDownTestSuite; every server and client in between
    // refers to the same CA.
    static void SetUpTestSuite() { s_certs = new WebTest::TestCertificates(); }
    static void TearDownTestSuite() {
        delete s_certs;
        s_certs = nullptr;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        m_server = std::make_unique<WebTest::HttpsServer>(*s_certs);
        auto& srv = m_server->Server();
        srv.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Answer", "42");
            res.set_content("hello over tls", "text/plain");
        });
        srv.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // The test body reads these fields from its own thread, so both sides take the lock.
            std::lock_guard lock(m_mutex);
            m_seenMethod = req.method;
            m_seenContentType = req.get_header_value("Content-Type");
            m_seenBody = req.body;
            // A success other than 200, so the test can see that the code is passed on as
            // received.
            res.status = 201;
            res.set_content("{\"ok\":true}", "application/json");
        });
        srv.Put("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            m_seenMethod = req.method;
            m_seenBody = req.body;
            res.set_content("put", "text/plain");
        });
        srv.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        srv.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        srv.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        srv.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Keeps the exchange open until a test, or TearDown at the latest, opens the gate.
            m_gate.WaitOpen();
            res.set_content("late", "text/plain");
        });
        srv.Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
            auto png = MakePng();
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        srv.Get("/corrupt.png", [](const httplib::Request&, httplib::Response& res) {
            auto png = MakePng();
            png.resize(png.size() / 2);  // truncated
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        srv.Get("/half-then-wait", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                2000, "application/octet-stream",
                [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    // The first call sends 1000 of the announced 2000 bytes at once. The second
                    // has offset 1000 and waits, which holds the download at exactly one half.
                    if (offset >= 1000) m_gate.WaitOpen();
                    const std::string chunk(1000, offset == 0 ? 'a' : 'b');
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        srv.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            // Only the header exists, with no pixel data behind it, so a refusal that names the
            // size must come from reading the header.
            auto bytes = PngHeaderClaiming(60000, 60000);
            res.set_content(std::string(bytes.begin(), bytes.end()), "image/png");
        });
        ASSERT_TRUE(m_server->Start());
        // The client is reached through the world and not owned here; the pointer is good only as
        // long as m_world lives.
        m_client = &WebClient::Of(*m_world);
        // The server's certificate comes from the CA made for this run, which a client does not
        // know by itself.
        m_client->SetExtraCaFile(s_certs->CaFile());
    }

    void TearDown() override {
        m_gate.Open();  // lets a stalled handler finish so the server can stop
        // Stopped while the gate, the mutex and the recorded fields still exist, because the
        // handlers use them.
        m_server->Stop();
        EngineFixture::TearDown();
    }

    // Runs frames until the condition holds; false after a generous bound of frames.
    bool RunUntil(const std::function<bool()>& condition) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        for (int i = 0; i < 3000; ++i) {
            if (condition()) return true;
            m_client->WaitForActivity(5);
            Step();
        }
        // The last frame of the loop may have been the one that fulfilled it.
        return condition();
    }

    std::shared_ptr<WebRequest> SendAndWait(std::shared_ptr<WebRequest> request) {
        // Waits for the callback and not just for IsDone, so delivery is covered too. Failures
        // also call back, which lets the error tests use this helper; the request is returned so
        // that calls can be chained.
        bool called = false;
        m_client->Send(request, [&](WebRequest&) { called = true; });
        EXPECT_TRUE(RunUntil([&] { return called; })) << request->Url();
        return request;
    }

    static WebTest::TestCertificates* s_certs;
    std::unique_ptr<WebTest::HttpsServer> m_server;
    WebClient* m_client = nullptr;
    WebTest::Gate m_gate;
    std::mutex m_mutex;
    std::string m_seenMethod, m_seenContentType, m_seenBody;
};

WebTest::TestCertificates* WebExchangeTest::s_certs = nullptr;

TEST_F(WebExchangeTest, HttpsGetWithTheTestCaGivesStatusBodyAndHeaders) {
    auto request = WebRequest::Get(m_server->Url("/hello"));
    // A default id belongs to no thread, so the comparison below also fails if the callback never
    // ran.
    std::thread::id callbackThread;
    m_client->Send(request, [&](WebRequest&) { callbackThread = std::this_thread::get_id(); });
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
    Step();  // delivery happens in the frame that finished it at the latest
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "hello over tls");
    // The server sent X-Answer; the lookup must ignore case.
    EXPECT_EQ(request->GetResponseHeader("x-answer"), "42");
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 1.f);
}

// The answers alone would not show what was sent, so the handlers record method, type and body for
// comparison.
TEST_F(WebExchangeTest, PostAndPutSendTheirMethodHeadersAndBody) {
    auto post = WebRequest::Create("POST", m_server->Url("/echo"));
    ASSERT_TRUE(post->AddHeader("Content-Type", "application/json"));
    post->SetBody(R"({"a":1})");
    SendAndWait(post);
    EXPECT_EQ(post->StatusCode(), 201);
    EXPECT_EQ(post->Text(), "{\"ok\":true}");
    {
        // The lock lives in its own block. Held any longer, it would block the PUT handler, which
        // takes the same mutex, and the second exchange could not finish.
        std::lock_guard lock(m_mutex);
        EXPECT_EQ(m_seenMethod, "POST");
        EXPECT_EQ(m_seenContentType, "application/json");
        EXPECT_EQ(m_seenBody, R"({"a":1})");
    }
    auto put = WebRequest::Create("PUT", m_server->Url("/echo"));
    put->SetBody("payload");
    SendAndWait(put);
    EXPECT_TRUE(put->Succeeded()) << put->Error();
    std::lock_guard lock(m_mutex);
    EXPECT_EQ(m_seenMethod, "PUT");
    EXPECT_EQ(m_seenBody, "payload");
}

TEST_F(WebExchangeTest, ProgressReportsTheShareReceivedWhileTheBodyArrives) {
    auto request = WebRequest::Get(m_server->Url("/half-then-wait"));
    m_client->Send(request);
    // IsDone is part of the condition so that a failed exchange ends the wait early; the next line
    // then reports it.
    ASSERT_TRUE(RunUntil([&] { return request->DownloadedBytes() >= 1000 || request->IsDone(); }));
    EXPECT_FALSE(request->IsDone());
    // 1000 of 2000 bytes have arrived and the server is waiting at the gate, so the share cannot
    // move on before it opens.
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 0.5f);
    m_gate.Open();
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->DownloadedBytes(), 2000u);
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 1.f);
}

TEST_F(WebExchangeTest, ServerWithAnUnknownCaIsRefusedWithAnErrorText) {
    // Takes away the CA that SetUp registered, leaving the server's certificate without a known
    // issuer.
    m_client->SetExtraCaFile({});
    auto request = SendAndWait(WebRequest::Get(m_server->Url("/hello")));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->GetErrorKind(), WebRequest::ErrorKind::Connection);
    EXPECT_FALSE(request->Error().empty());
    // The exchange fails in the TLS handshake, before any HTTP status could arrive.
    EXPECT_EQ(request->StatusCode(), 0);
    EXPECT_TRUE(request->Bytes().empty());
}

// An HTTP error still is a complete answer: the kind is Protocol rather than Connection, and the
// body stays readable.
TEST_F(WebExchangeTest, HttpErrorStatusIsAProtocolErrorWithTheStatusLine) {
    auto request = SendAndWait(WebRequest::Get(m_server->Url("/missing")));
    EXPECT_EQ(request->StatusCode(), 404);
    EXPECT_EQ(request->GetErrorKind(), WebRequest::ErrorKind::Protocol);
    EXPECT_NE(request->Error().find("404"), std::string::npos) << request->Error();
    EXPECT_EQ(request->Text(), "no such thing");
}

TEST_F(WebExchangeTest, RedirectToAnotherSchemeIsNotFollowed) {
    auto request = SendAndWait(WebRequest::Get(m_server->Url("/to-file")));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->GetErrorKind(), WebRequest::ErrorKind::Connection);
    // Lines of a passwd file begin with names such as root:, so finding that text would mean the
    // local file had been fetched.
    EXPECT_EQ(request->Text().find("root:"), std::string::npos);
}

TEST_F(WebExchangeTest, AnHttpsRequestNeverFollowsARedirectToPlainHttp) {
    // A plain listener on loopback that counts what reaches it.
    httplib::Server plain;
    plain.set_keep_alive_max_count(1);  // an idle connection would hold stop() for seconds
    // Atomic because the listener thread counts while the test thread reads.
    std::atomic<int> reached{0};
    // Bound on this thread, so the port is known before the routes and the listener thread use it.
    const int port = plain.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    const std::string plainUrl = "http://127.0.0.1:" + std::to_string(port);
    const std::string httpsHello = m_server->Url("/hello");
    const auto toPlain = [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(plainUrl + "/signed?request_data_hash=secret");
    };
    m_server->Server().Get("/to-plain", toPlain);
    m_server->Server().Post("/to-plain", toPlain);
    m_server->Server().Get("/to-https", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(httpsHello);
    });
    plain.Get("/up", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(httpsHello);
    });
    plain.Get("/across", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(plainUrl + "/target");
    });
    // Registered last: the routes above are matched first.
    plain.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++reached;
        res.set_content("in clear", "text/plain");
    });
    std::thread listener([&] { plain.listen_after_bind(); });

    // Both methods are tried, the POST with a body, since its content must not reach the plain
    // listener either.
    for (const char* method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        auto request = WebRequest::Create(method, m_server->Url("/to-plain"));
        if (std::string(method) == "POST") request->SetBody(R"({"signed":"payload"})");
        SendAndWait(request);
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->GetErrorKind(), WebRequest::ErrorKind::Connection);
    }
    // Checked before the cases below, because /across is meant to reach the listener and raises
    // the count.
    EXPECT_EQ(reached.load(), 0) << "the plain listener received the request";

    // https to https is followed; an http URL the caller chose may go to https or http.
    EXPECT_EQ(SendAndWait(WebRequest::Get(m_server->Url("/to-https")))->Text(), "hello over tls");
    EXPECT_EQ(SendAndWait(WebRequest::Get(plainUrl + "/up"))->Text(), "hello over tls");
    EXPECT_EQ(SendAndWait(WebRequest::Get(plainUrl + "/across"))->Text(), "in clear");
    // stop makes listen_after_bind return, and the join has to follow before the server and the
    // captured locals go out of scope.
    plain.stop();
    listener.join();
}

// The answer has 65536 bytes against a limit of 1024. The error names the limit, and no partial
// body is left behind.
TEST_F(WebExchangeTest, AnswerOverTheSizeLimitFails) {
    m_client->SetMaxResponseBytes(1024);
    auto request = SendAndWait(WebRequest::Get(m_server->Url("/big")));
    EXPECT_EQ(request->GetErrorKind(), WebRequest::ErrorKind::Connection);
    EXPECT_NE(request->Error().find("larger than 1024"), std::string::npos) << request->Error();
    EXPECT_TRUE(request->Bytes().empty());
}

TEST_F(WebExchangeTest, AbortStopsAStalledExchangeAndNoCallbackEverRuns) {
    auto request = WebRequest::Get(m_server->Url("/stall"));
    bool called = false;
    m_client->Send(request, [&](WebRequest&) { called = true; });
    // Once the handler waits at the gate, the request has surely reached the server, so the abort
    // meets a running exchange.
    ASSERT_TRUE(RunUntil([&] { return m_gate.SomeoneWaiting(); }));
    request->Abort();
    // No frame runs between Abort and these checks: state, error text and pending count must
    // change at once.
    EXPECT_EQ(request->GetState(), WebRequest::State::Aborted);
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_EQ(m_client->PendingCount(), 0u);
    m_gate.Open();
    // The late answer is now free to go out; these frames give a wrongly kept callback the chance
    // to show itself.
    Step(30);
    EXPECT_FALSE(called);
}

// Either request may win, so the test asks only for exactly one callback.
TEST_F(WebExchangeTest, AbortAfterTheAnswerArrivedButBeforeDeliverySuppressesTheCallback) {
    auto first = WebRequest::Get(m_server->Url("/hello"));
    auto second = WebRequest::Get(m_server->Url("/hello"));
    std::vector<std::string> calls;
    // Whichever finishes first aborts the other; when both finish in one frame the second is
    // already finished but not yet delivered, the case under test.
    m_client->Send(first, [&](WebRequest&) { calls.push_back("first"), second->Abort(); });
    m_client->Send(second, [&](WebRequest&) { calls.push_back("second"), first->Abort(); });
    ASSERT_TRUE(RunUntil([&] { return !calls.empty(); }));
    // Further frames, in which the aborted request would call back if the abort had not held.
    Step(10);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(WebExchangeTest, TransportTimeOutEndsAStalledExchangeWithAnError) {
    auto request = WebRequest::Get(m_server->Url("/stall"));
    // Well below the time the handler stalls, as the gate stays shut until TearDown.
    request->SetTimeoutMs(150);
    auto done = SendAndWait(request);
    EXPECT_EQ(done->GetErrorKind(), WebRequest::ErrorKind::Connection);
    // The kind Connection covers other failures too; the text tells that it was the time limit.
    EXPECT_NE(done->Error().find("timed out"), std::string::npos) << done->Error();
}

TEST_F(WebExchangeTest, ClientDefaultTimeOutAppliesToRequestsWithoutTheirOwn) {
    // The request sets no limit of its own, so only this default can end the stall.
    m_client->SetDefaultTimeoutMs(150);
    auto done = SendAndWait(WebRequest::Get(m_server->Url("/stall")));
    EXPECT_NE(done->Error().find("timed out"), std::string::npos) << done->Error();
}

TEST_F(WebExchangeTest, DownloadedImageDecodesIntoATexture) {
    std::shared_ptr<Engine::Texture2D> texture;
    // A marker instead of an empty string, so the wait can tell that the callback ran even when it
    // brings no error text.
    std::string error = "not called";
    m_client->GetTexture(m_server->Url("/image.png"), [&](auto t, const std::string& e) {
        texture = std::move(t);
        error = e;
    });
    ASSERT_TRUE(RunUntil([&] { return error != "not called"; }));
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    const auto& px = texture->pixels();
    // Image pixel (2, 1), the bottom row, is stored first: R = 200, G = 200, B = 7.
    const std::size_t at = (0 * 3 + 2) * 4;
    // The offset is (0 * 3 + 2) * 4 = 8. MakePng wrote this pixel as x * 100 = 200 and y * 200 =
    // 200, with y counted from the top.
    EXPECT_EQ(px[at + 0], 200);
    EXPECT_EQ(px[at + 1], 200);
    EXPECT_EQ(px[at + 2], 7);
    EXPECT_EQ(px[at + 3], 255);
}

TEST_F(WebExchangeTest, CorruptOrMissingImageGivesNoTextureAndAReason) {
    // Three ways to fail: a PNG cut in half, a 404 answer, and a successful answer whose body is
    // plain text.
    for (const char* path : {"/corrupt.png", "/missing", "/hello"}) {
        std::shared_ptr<Engine::Texture2D> texture;
        std::string error;
        // A flag of its own, since the error text is itself under test and may not decide whether
        // the wait ends.
        bool called = false;
        m_client->GetTexture(m_server->Url(path), [&](auto t, const std::string& e) {
            texture = std::move(t);
            error = e;
            called = true;
        });
        ASSERT_TRUE(RunUntil([&] { return called; })) << path;
        EXPECT_FALSE(texture) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST_F(WebExchangeTest, AnImageClaimingAHugeSizeIsRefusedBeforeDecoding) {
    std::string error;
    bool called = false;
    m_client->GetTexture(m_server->Url("/huge.png"), [&](auto t, const std::string& e) {
        EXPECT_FALSE(t);
        error = e;
        called = true;
    });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    // Decoded, 60000 x 60000 pixels at four bytes each would take 14.4 GB. The sides in the
    // message show that the claimed size was the reason.
    EXPECT_NE(error.find("60000x60000"), std::string::npos) << error;
}

TEST_F(WebExchangeTest, TheAnswerLimitHoldsAtItsBoundaryBeforeTheBodyArrives) {
    // /big is 64 KiB: a limit of exactly its size accepts it, one byte less refuses it, also
    // when the limit is the request's own.
    const std::uint64_t size = 64 * 1024;
    auto exact = WebRequest::Get(m_server->Url("/big"));
    // The limit is inclusive: 65536 bytes pass at 65536 and fail at 65535.
    exact->SetMaxResponseBytes(size);
    EXPECT_TRUE(SendAndWait(exact)->Succeeded());
    EXPECT_EQ(exact->Bytes().size(), size);
    EXPECT_FALSE(exact->TooLarge());
    auto over = WebRequest::Get(m_server->Url("/big"));
    over->SetMaxResponseBytes(size - 1);
    SendAndWait(over);
    EXPECT_FALSE(over->Succeeded());
    EXPECT_TRUE(over->TooLarge());
    // An answer that is too large counts as a Connection error; TooLarge tells it apart from the
    // others of that kind.
    EXPECT_EQ(over->GetErrorKind(), WebRequest::ErrorKind::Connection);
    EXPECT_TRUE(over->Bytes().empty());
    // A chunked answer announces no length: it is cut as its bytes pass the limit.
    m_server->Server().Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain",
                                         [](std::size_t offset, httplib::DataSink& sink) {
                                             // Chunks go out at offsets 0, 1000 and 2000; the call
                                             // at 3000 ends the body.
                                             if (offset >= 3000) {
                                                 sink.done();
                                                 return true;
                                             }
                                             const std::string chunk(1000, 'c');
                                             return sink.write(chunk.data(), chunk.size());
                                         });
    });
    auto whole = WebRequest::Get(m_server->Url("/chunked"));
    whole->SetMaxResponseBytes(3000);
    EXPECT_EQ(SendAndWait(whole)->Bytes().size(), 3000u);
    auto cut = WebRequest::Get(m_server->Url("/chunked"));
    // The first two chunks stay under this limit and the third passes it, so the cut comes after
    // 2000 bytes were accepted. Those are dropped as well, as the empty body below shows.
    cut->SetMaxResponseBytes(2999);
    SendAndWait(cut);
    EXPECT_TRUE(cut->TooLarge());
    EXPECT_TRUE(cut->Bytes().empty());
}

TEST(ImageLimits, SidesAndPixelsAreCheckedAtTheirBoundary) {
    using Engine::ImageHeader;
    // 4097 x 1 has few pixels and fails by its side alone, in either direction; 4096 x 4096 is the
    // largest that fits.
    struct Case {
        std::uint32_t width, height;
        bool fits;
    } cases[] = {
        {4096, 4096, true},  {4097, 1, false},    {1, 4097, false},
        {4096, 4097, false}, {8192, 8192, false}, {1, 1, true},
    };
    for (const Case& c : cases) {
        // The header alone is enough, so even the largest case needs no pixel memory.
        auto header = ImageHeader::Read(PngHeaderClaiming(c.width, c.height));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->FitsDownloadLimits(), c.fits) << c.width << "x" << c.height;
    }
    // The pixel limit equals the square of the side limit, so an image whose sides both fit cannot
    // exceed it. The cast widens the value before the multiplication.
    EXPECT_EQ(
        static_cast<std::int64_t>(ImageHeader::MAX_DOWNLOAD_SIDE) * ImageHeader::MAX_DOWNLOAD_SIDE,
        ImageHeader::MAX_DOWNLOAD_PIXELS);
}

TEST_F(WebExchangeTest, CancelledImageRequestNeverCallsBack) {
    bool called = false;
    // GetTexture hands back its request, which is what makes an image download abortable.
    auto request = m_client->GetTexture(m_server->Url("/image.png"),
                                        [&](auto, const std::string&) { called = true; });
    request->Abort();
    // A second exchange carried through to its end gives the aborted one time to answer before the
    // flag is checked.
    auto probe = SendAndWait(WebRequest::Get(m_server->Url("/hello")));
    Step(5);
    EXPECT_FALSE(called);
}

// --- Without a server -------------------------------------------------------------------

class WebRequestRulesTest : public EngineTest::EngineFixture {};

TEST_F(WebRequestRulesTest, OnlyHttpAndHttpsUrlsAreFetchedAndRefusalsArriveInTheNextFrame) {
    struct Case {
        const char* url;
        bool fetchable;
    };
    // The scheme is compared without regard to case, and both slashes are required: https:/ with
    // one slash is refused.
    const Case cases[] = {
        {"http://127.0.0.1:1/x", true},
        {"HTTPS://example.org/", true},
        {"ftp://example.org/f", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"", false},
        {"https:/missing-slash", false},
        {"gopher://example.org", false},
        {"market://details?id=x", false},
    };
    WebClient& client = WebClient::Of(*m_world);
    for (const Case& c : cases) {
        EXPECT_EQ(WebClient::IsFetchableUrl(c.url), c.fetchable) << c.url;
        // Accepted addresses are only classified, never sent, so the test needs no network.
        if (c.fetchable) continue;
        auto request = WebRequest::Get(c.url);
        bool called = false;
        client.Send(request, [&](WebRequest&) { called = true; });
        // Even a refusal known at once waits for the next frame, so a caller can finish its own
        // set-up after Send before the callback runs.
        EXPECT_FALSE(called) << "callbacks never run inside Send: " << c.url;
        Step();
        EXPECT_TRUE(called) << c.url;
        EXPECT_EQ(request->GetErrorKind(), WebRequest::ErrorKind::Connection) << c.url;
        EXPECT_NE(request->Error().find("only http and https"), std::string::npos) << c.url;
    }
}

TEST_F(WebRequestRulesTest, HeadersThatCouldSplitTheRequestAreRefused) {
    auto request = WebRequest::Get("https://example.org/");
    EXPECT_TRUE(request->AddHeader("X-Fine", "value"));
    // A line break in the value would end the header early and turn the rest into a header of its
    // own.
    EXPECT_FALSE(request->AddHeader("X-Evil", "a\r\nInjected: 1"));
    EXPECT_FALSE(request->AddHeader("Bad Name", "v"));
    EXPECT_FALSE(request->AddHeader("", "v"));
    // The refused headers must leave no trace in the list, not just return false.
    ASSERT_EQ(request->Headers().size(), 1u);
    EXPECT_EQ(request->Headers()[0].first, "X-Fine");
}

TEST_F(WebRequestRulesTest, ARequestIsSentOnceAndAnUnreachableHostStillCallsBack) {
    WebClient& client = WebClient::Of(*m_world);
    auto request = WebRequest::Get("http://127.0.0.1:9/nothing-listens");
    int calls = 0;
    client.Send(request, [&](WebRequest&) { ++calls; });
    client.Send(request, [&](WebRequest&) { ++calls; });  // refused: already sent
    // The same bounded wait as RunUntil, which belongs to the other fixture. It ends on the first
    // callback.
    for (int i = 0; i < 3000 && calls == 0; ++i) {
        client.WaitForActivity(5);
        Step();
    }
    // Gives a second callback, from the refused Send, the chance to arrive and spoil the count.
    Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->GetErrorKind(), WebRequest::ErrorKind::Connection);
    EXPECT_FALSE(request->Error().empty());
    EXPECT_TRUE(request->Bytes().empty());
}

// The test's own shared pointer keeps the request alive beyond the world, so its state can still
// be read.
TEST_F(WebRequestRulesTest, DestroyingTheWorldAbortsRunningExchangesWithoutCallbacks) {
    auto request = WebRequest::Get("http://127.0.0.1:9/nothing-listens");
    bool called = false;
    WebClient::Of(*m_world).Send(request, [&](WebRequest&) { called = true; });
    // Destroys the client along with the world, with no frame run since Send. The request must
    // then count as done although nobody was called.
    m_world.reset();
    EXPECT_FALSE(called);
    EXPECT_TRUE(request->IsDone());
    request->Abort();  // harmless once the client is gone
}

// --- Image decoding ----------------------------------------------------------------------

TEST(WebImageHeaderTest, PngAndJpegSizesAreReadWithoutDecoding) {
    using Engine::ImageHeader;
    auto png = ImageHeader::Read(MakePng());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->format, ImageHeader::Format::Png);
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->height, 2);
    // Unequal sides, so that width and height read in the wrong order would be noticed.
    auto huge = ImageHeader::Read(PngHeaderClaiming(60000, 40000));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->width, 60000);
    EXPECT_EQ(huge->height, 40000);
    auto jpeg = ImageHeader::Read(JpegHeader(512, 256));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->format, ImageHeader::Format::Jpeg);
    EXPECT_EQ(jpeg->width, 512);
    EXPECT_EQ(jpeg->height, 256);

    auto cut = JpegHeader(512, 256);
    // The first 20 bytes are SOI and APP0, so 22 keep just the frame header's marker and lose the
    // size behind it.
    cut.resize(22);
    const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    // No bytes at all, another image format, a cut JPEG, a PNG with zero width, and ten FF bytes
    // that never form a JPEG start.
    const std::vector<std::vector<std::uint8_t>> refused = {
        {}, gif, cut, PngHeaderClaiming(0, 5), std::vector<std::uint8_t>(10, 0xFF)};
    for (const auto& bytes : refused) EXPECT_FALSE(ImageHeader::Read(bytes));
}

TEST(WebImageDecodeTest, BadBytesGiveNoTextureAndAReason) {
    auto png = MakePng();
    // Keeps the valid signature at the front, so the failure has to come from the missing data,
    // unlike the garbage, which has no image signature.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    std::vector<std::uint8_t> garbage(300, 0xAB);
    for (const auto* bytes : {&truncated, &garbage}) {
        std::string error;
        EXPECT_EQ(Engine::Texture2D::Decode(bytes->data(), bytes->size(), "x", &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    // The counterpart: the same bytes in full do decode, so the truncated half failed for being
    // cut. This call also leaves out the name and the error pointer.
    auto texture = Engine::Texture2D::Decode(png.data(), png.size());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 3);
}

}  // namespace
