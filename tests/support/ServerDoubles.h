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
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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

// A SQL Server as far as its login: it listens on a loopback address (127.0.0.1 unless given), answers
// the TDS pre-login saying it has no encryption (so that the client sends its login in clear), reads
// the LOGIN7 packet the client sends, keeps what it names, and refuses the login as a server does
// ("Login failed for user ..."). Each wait is bounded: nothing is kept waiting past a few seconds.
struct LocalTdsServer {
    struct Login {
        QString user;
        QString password;
        QString server;
        QString database;
    };

    explicit LocalTdsServer(in_addr_t host = INADDR_LOOPBACK)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(host);
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 && ::listen(fd, 8) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        if (port > 0)
            listener = std::thread([this] { serve(); });
    }
    LocalTdsServer(const LocalTdsServer &) = delete;
    LocalTdsServer &operator=(const LocalTdsServer &) = delete;
    ~LocalTdsServer()
    {
        stop = true;
        if (listener.joinable())
            listener.join();
        ::close(fd);
    }

    // The logins read since last asked, and the connections taken.
    std::vector<Login> takeLogins()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return std::exchange(logins, {});
    }
    int takeConnections() { return connections.exchange(0); }

    int fd = -1;
    int port = 0;

private:
    // One TDS message (its packets' payloads joined) of the client, with its type; empty when the
    // client sent none within the wait.
    static std::pair<int, QByteArray> readMessage(int connection)
    {
        QByteArray payload;
        int type = -1;
        for (;;) {
            char header[8];
            if (!readFully(connection, header, sizeof header))
                return {-1, {}};
            const int size = (uchar(header[2]) << 8) | uchar(header[3]);
            if (size < 8)
                return {-1, {}};
            QByteArray body(size - 8, '\0');
            if (!readFully(connection, body.data(), size_t(body.size())))
                return {-1, {}};
            type = uchar(header[0]);
            payload += body;
            if (header[1] & 0x01)  // the end of the message
                return {type, payload};
        }
    }

    static bool readFully(int connection, char *into, size_t size)
    {
        for (size_t got = 0; got < size;) {
            pollfd p{connection, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                return false;
            const ssize_t n = ::recv(connection, into + got, size - got, 0);
            if (n <= 0)
                return false;
            got += size_t(n);
        }
        return true;
    }

    static void sendMessage(int connection, const QByteArray &payload)
    {
        QByteArray packet(8, '\0');
        packet[0] = 0x04;  // a tabular result: the server's answer
        packet[1] = 0x01;  // the end of the message
        const int size = int(payload.size()) + 8;
        packet[2] = char(size >> 8);
        packet[3] = char(size & 0xFF);
        packet[6] = 0x01;
        packet += payload;
        ::send(connection, packet.constData(), size_t(packet.size()), MSG_NOSIGNAL);
    }

    static void append16(QByteArray &to, int value)
    {
        to += char(value & 0xFF);
        to += char((value >> 8) & 0xFF);
    }

    static void append32(QByteArray &to, qint64 value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            to += char((value >> shift) & 0xFF);
    }

    static QByteArray ucs2(const QString &text)
    {
        return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }

    // A text of LOGIN7: its offset and length (in characters) at `at`, from the start of the login.
    static QString field(const QByteArray &login, int at, bool password = false)
    {
        if (login.size() < at + 4)
            return {};
        const int offset = uchar(login[at]) | (uchar(login[at + 1]) << 8);
        const int characters = uchar(login[at + 2]) | (uchar(login[at + 3]) << 8);
        QByteArray bytes = login.mid(offset, characters * 2);
        if (password)
            // Each byte of the password is sent with its nibbles swapped and XORed with 0xA5.
            for (char &b : bytes) {
                const uchar x = uchar(b) ^ 0xA5;
                b = char(((x & 0x0F) << 4) | (x >> 4));
            }
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    }

    void serve()
    {
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const int connection = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            ++connections;
            answer(connection);
            ::close(connection);
        }
    }

    void answer(int connection)
    {
        if (readMessage(connection).first != 0x12)
            return;
        // VERSION (offset 11, 6 bytes) and ENCRYPTION (offset 17, 1 byte: 0x02, not supported), the
        // terminator, then their data.
        sendMessage(connection, QByteArray::fromHex("00000B0006" "0100110001" "FF" "0F0007D00000" "02"));

        const auto [loginType, login] = readMessage(connection);
        if (loginType != 0x10)
            return;
        Login read{field(login, 40), field(login, 44, true), field(login, 52), field(login, 68)};
        {
            const std::lock_guard<std::mutex> guard(lock);
            logins.push_back(read);
        }
        // ERROR 18456 and DONE (an error), as a server refusing the login sends them.
        const QString message = QStringLiteral("Login failed for user '%1'.").arg(read.user);
        QByteArray error;
        append32(error, 18456);
        error += char(1);   // state
        error += char(14);  // class
        append16(error, int(message.size()));
        error += ucs2(message);
        error += char(5);
        error += ucs2(QStringLiteral("LOCAL"));
        error += char(0);  // no procedure
        append32(error, 1);
        QByteArray tokens;
        tokens += char(0xAA);
        append16(tokens, int(error.size()));
        tokens += error;
        tokens += char(0xFD);
        append16(tokens, 0x0002);
        append16(tokens, 0);
        tokens += QByteArray(8, '\0');
        sendMessage(connection, tokens);
    }

    std::mutex lock;
    std::vector<Login> logins;
    std::atomic<int> connections{0};
    std::atomic<bool> stop{false};
    std::thread listener;
};

} // namespace testing_support
