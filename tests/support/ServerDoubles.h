#pragma once

// What the server backend's tests stand in for a hospital's server and its settings file.

#include <QFile>
#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

// Whether /etc/odbcinst.ini names the ODBC driver of that section ("[FreeTDS]", "[SQLite3]").
inline bool odbcDriverListed(const char *section)
{
    std::ifstream in("/etc/odbcinst.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str().find(section) != std::string::npos;
}

// The driver of that section and Qt's ODBC plugin: what the server backend runs on here.
inline bool odbcDriverInstalled(const char *section)
{
    return odbcDriverListed(section) && QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"));
}

// A statement that counts for minutes, left to itself, on the SQLite ODBC driver.
inline const char *const kEndlessQuery =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) SELECT count(*) AS N FROM c";

// A settings file as a person types it, in plain text.
inline QString writeByHand(const QString &path, const QString &text, QFileDevice::Permissions permissions)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toUtf8());
    file.close();
    file.setPermissions(permissions);
    return path;
}

// A local port that takes connections (the kernel completes them for the backlog) and never
// answers, as a hung server does; or, not listening, one that refuses them.
struct LocalPort {
    explicit LocalPort(bool listening, in_addr_t host = INADDR_LOOPBACK)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(host);
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 && (!listening || ::listen(fd, 8) == 0)
            && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    LocalPort(const LocalPort &) = delete;
    LocalPort &operator=(const LocalPort &) = delete;
    ~LocalPort() { ::close(fd); }

    // The connections it took since last asked (the kernel keeps them until taken), taken and closed.
    int takeConnections() const
    {
        int taken = 0;
        for (pollfd p{fd, POLLIN, 0}; ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN); p.revents = 0) {
            const int connection = ::accept(fd, nullptr, nullptr);
            if (connection < 0)
                break;
            ::close(connection);
            ++taken;
        }
        return taken;
    }
    int fd = -1;
    int port = 0;
};

// A host's SQL Server Browser (UDP port 1434) on an address of the loopback network of its own
// (127.x.y.z), so that no other program's port is in the way: silent, answering a named instance's
// look-up with a TCP port, or (absent) no Browser at all on a host of its own.
struct LocalBrowser {
    enum class Kind { Silent, Answering, Absent };

    explicit LocalBrowser(Kind kind)
    {
        static std::atomic<unsigned> next{0};
        for (int attempt = 0; attempt < 50 && host.isEmpty(); ++attempt) {
            const in_addr_t candidate = (127u << 24) | ((unsigned(::getpid()) + next++ * 7919u) % 0xFFFFFFu | 0x010101u);
            fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(1434);
            a.sin_addr.s_addr = htonl(candidate);
            if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
                ::close(fd);
                fd = -1;
                continue;
            }
            address = candidate;
            // No Browser: the port was free a moment ago, and nothing of ours takes it.
            if (kind == Kind::Absent) {
                ::close(fd);
                fd = -1;
            }
            in_addr shown{htonl(address)};
            host = QString::fromLatin1(::inet_ntoa(shown));
        }
        if (kind == Kind::Answering && fd >= 0)
            responder = std::thread([this] { answer(); });
    }
    LocalBrowser(const LocalBrowser &) = delete;
    LocalBrowser &operator=(const LocalBrowser &) = delete;
    ~LocalBrowser()
    {
        stop = true;
        if (responder.joinable())
            responder.join();
        if (fd >= 0)
            ::close(fd);
    }

    // Answers each look-up of an instance with tcpPort, as the Browser does (0x05, length, fields).
    void answer()
    {
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char ask[512];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got = ::recvfrom(fd, ask, sizeof ask, 0, reinterpret_cast<sockaddr *>(&from), &length);
            if (got < 2 || ask[0] != 0x04)
                continue;
            const std::string instance(ask + 1, strnlen(ask + 1, size_t(got - 1)));
            const std::string fields = "ServerName;LOCAL;InstanceName;" + instance + ";IsClustered;No;Version;15.0.2000.5;tcp;"
                                       + std::to_string(tcpPort.load()) + ";;";
            std::string reply = "\x05";
            reply += char(fields.size() & 0xFF);
            reply += char(fields.size() >> 8);
            reply += fields;
            ::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr *>(&from), length);
        }
    }

    int fd = -1;
    in_addr_t address = 0;
    QString host;  // empty when no address could be had
    std::atomic<int> tcpPort{0};
    std::atomic<bool> stop{false};
    std::thread responder;
};

} // namespace testing_support
