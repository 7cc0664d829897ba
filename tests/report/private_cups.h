#pragma once

// A CUPS scheduler of the test's own (tests/support/private-cups.sh): its own configuration,
// spool and port in a temporary folder, never the machine's set-up. CUPS_SERVER points at it
// while it runs; it is ended by the PID the script recorded. Queues: "qorva-pdf" writes each job
// as a PDF file, "qorva-down" points where nothing listens, "qorva-hang" (with hang) at a port
// that accepts and never answers.

#include "report_builder_fixture.h"

#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace qorva::test {

class PrivateCups {
public:
    static std::string script() {
        return std::string(QORVA_TEST_DATA_DIR) + "/../support/private-cups.sh";
    }

    // Why no private scheduler can run here; empty when one can.
    static std::string unavailable() {
        if (::geteuid() != 0)
            return "the private CUPS scheduler needs root (its filters run as user lp)";
        if (!commandOutput("command -v cupsd && command -v lpadmin && command -v lpstat"))
            return "cupsd is not installed (packages cups-daemon, cups-client, cups-filters)";
        if (!commandOutput("test -x /usr/lib/cups/filter/pdftopdf"))
            return "pdftopdf is not installed (package cups-filters)";
        if (!havePoppler())
            return "pdfinfo and pdftotext are not installed (package poppler-utils)";
        return {};
    }

    explicit PrivateCups(bool hang = false) {
        char pattern[] = "/tmp/qorva-cups-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return;
        dir_ = pattern;
        const std::string command = std::string(hang ? "PRIVATE_CUPS_HANG=1 " : "") + "bash '" +
                                    script() + "' start '" + dir_ + "'";
        const std::optional<std::string> exports = commandOutput(command);
        if (!exports)
            return;
        port_ = valueOf(*exports, "PRIVATE_CUPS_PORT");
        out_ = valueOf(*exports, "PRIVATE_CUPS_OUT");
        // The never-answering listener takes a moment to start; until then its queue is merely
        // refused.
        if (hang &&
            !waitForListener(std::atoi(valueOf(*exports, "PRIVATE_CUPS_HANG_PORT").c_str())))
            port_.clear();
        if (const char* old = std::getenv("CUPS_SERVER"))
            oldServer_ = old;
        ::setenv("CUPS_SERVER", ("localhost:" + port_).c_str(), 1);
    }

    ~PrivateCups() { stop(); }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool running() const { return !port_.empty(); }
    // The port that accepts and never answers (with hang).
    int hangPort() const { return hangPort_; }
    // Where the "qorva-pdf" queue writes.
    std::string pdfOutput() const { return out_ + "/qorva-pdf.pdf"; }

    // A command of the CUPS client tools against this scheduler.
    bool run(const std::string& command) const { return commandOutput(command).has_value(); }

    // Waits until the job is completed; false after timeout.
    bool waitForJob(int job, std::chrono::seconds timeout = std::chrono::seconds(30)) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        const std::string id = "qorva-pdf-" + std::to_string(job) + " ";
        while (std::chrono::steady_clock::now() < end) {
            if (commandOutput("lpstat -W completed -o qorva-pdf").value_or("").find(id) !=
                std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    void stop() {
        if (dir_.empty())
            return;
        commandOutput("bash '" + script() + "' stop '" + dir_ + "'");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        dir_.clear();
        port_.clear();
        if (oldServer_.empty())
            ::unsetenv("CUPS_SERVER");
        else
            ::setenv("CUPS_SERVER", oldServer_.c_str(), 1);
    }

    // A TCP port on this machine where nothing listens.
    static int closedPort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        return ntohs(address.sin_port);
    }

private:
    static bool waitForListener(int port) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<std::uint16_t>(port));
            const bool up =
                ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(s);
            if (up)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    static std::string valueOf(const std::string& exports, const std::string& name) {
        const std::size_t at = exports.find("export " + name + "=");
        if (at == std::string::npos)
            return {};
        const std::size_t start = at + 8 + name.size();
        return exports.substr(start, exports.find('\n', start) - start);
    }

    std::string dir_;
    std::string port_;
    std::string out_;
    std::string oldServer_;
    int hangPort_ = 0;
};

} // namespace qorva::test
