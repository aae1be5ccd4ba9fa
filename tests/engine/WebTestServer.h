#pragma once
// A loopback HTTPS server for the web tests, with a CA made for this test run by the openssl
// command line: the CA signs a certificate for 127.0.0.1 that the server presents, and the test
// hands the CA file to the WebClient. Handlers run on the server's threads.

#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FilesTestSupport.h"

extern char** environ;

namespace WebTest {

/// Runs a program with an argument vector (no shell); true when it exited with 0.
inline bool RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // openssl chatters on stderr; keep the test output readable.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// A CA and a server certificate for 127.0.0.1 signed by it, in a temporary folder.
class TestCertificates {
public:
    TestCertificates() {
        const std::string dir = m_folder.Path().string();
        m_caCert = dir + "/ca.pem";
        m_serverCert = dir + "/server.pem";
        m_serverKey = dir + "/server.key";
        const std::string caKey = dir + "/ca.key", csr = dir + "/server.csr",
                          ext = dir + "/server.ext";
        {
            std::FILE* f = std::fopen(ext.c_str(), "w");
            if (!f) throw std::runtime_error("cannot write " + ext);
            std::fputs("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n", f);
            std::fclose(f);
        }
        const bool ok =
            RunProgram({"openssl",
                        "req",
                        "-x509",
                        "-newkey",
                        "ec",
                        "-pkeyopt",
                        "ec_paramgen_curve:prime256v1",
                        "-nodes",
                        "-keyout",
                        caKey,
                        "-out",
                        m_caCert,
                        "-days",
                        "2",
                        "-subj",
                        "/CN=Vantro Test CA",
                        "-addext",
                        "basicConstraints=critical,CA:TRUE",
                        "-addext",
                        "keyUsage=critical,keyCertSign,cRLSign"}) &&
            RunProgram({"openssl", "req", "-new", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", m_serverKey, "-out",
                        csr, "-subj", "/CN=127.0.0.1"}) &&
            RunProgram({"openssl", "x509", "-req", "-in", csr, "-CA", m_caCert, "-CAkey", caKey,
                        "-CAcreateserial", "-out", m_serverCert, "-days", "2", "-extfile", ext});
        if (!ok) throw std::runtime_error("openssl could not make the test certificates");
    }
    const std::string& CaFile() const { return m_caCert; }
    const std::string& ServerCert() const { return m_serverCert; }
    const std::string& ServerKey() const { return m_serverKey; }

private:
    EngineTests::TempFolder m_folder;
    std::string m_caCert, m_serverCert, m_serverKey;
};

/// A gate a handler waits at until the test opens it (or a generous bound passes, so a broken
/// test cannot hang the run).
class Gate {
public:
    void WaitOpen() {
        std::unique_lock lock(m_mutex);
        m_waiting = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_open; });
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool SomeoneWaiting() {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_waiting = false;
};

/// httplib::SSLServer on 127.0.0.1 at a free port, listening on its own thread.
class HttpsServer {
public:
    explicit HttpsServer(const TestCertificates& certs)
        : m_server(certs.ServerCert().c_str(), certs.ServerKey().c_str()) {
        // One request per connection: an idle kept-alive connection would hold Stop() for the
        // keep-alive time-out.
        m_server.set_keep_alive_max_count(1);
    }
    ~HttpsServer() { Stop(); }

    httplib::SSLServer& Server() { return m_server; }

    /// Binds and starts listening; true once the server runs.
    bool Start() {
        if (!m_server.is_valid()) return false;
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) return false;
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 2000 && !m_server.is_running(); ++i) {
            std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return m_server.is_running();
    }
    void Stop() {
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    httplib::SSLServer m_server;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace WebTest
