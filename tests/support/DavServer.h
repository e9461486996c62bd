#pragma once
// Debian's Apache with mod_dav serving a temporary folder on 127.0.0.1 behind a password
// (Basic), started and stopped by a test; and a small loopback server that plays a WebDAV server
// in trouble.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class DavServer {
public:
    static constexpr const char* kUser = "anna";
    static constexpr const char* kPassword = "heslo-aplikace";

    // With `tls`, https with a certificate of its own that no one vouches for.
    bool start(bool tls = false);
    void stop();
    ~DavServer() { stop(); }
    // The collection's address (folder "Recipes" under the server's root).
    QString url() const;
    QString baseUrl() const;
    // The error log, to tell why it failed.
    QString log() const;

private:
    QTemporaryDir m_root;
    int m_port = 0;
    bool m_running = false;
    bool m_tls = false;
};

// Answers as a WebDAV server that fails: every request with `status`, or (`onlyWrites`) the
// listing with an empty collection and every write with `status`; status 0 answers nothing
// (a server that hangs).
class FaultyDavServer {
public:
    bool start(int status, bool onlyWrites);
    void stop();
    ~FaultyDavServer() { stop(); }
    QString url() const;

private:
    QProcess m_process;
    int m_port = 0;
};
