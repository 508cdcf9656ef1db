#pragma once

// What the server backend's tests stand in for a hospital's server and its settings file.

#include <QFile>
#include <QString>

#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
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
    explicit LocalPort(bool listening)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 && (!listening || ::listen(fd, 8) == 0)
            && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    LocalPort(const LocalPort &) = delete;
    LocalPort &operator=(const LocalPort &) = delete;
    ~LocalPort() { ::close(fd); }
    int fd = -1;
    int port = 0;
};

} // namespace testing_support
