#pragma once
// A local HTTPS server for the update tests: it answers GET requests for the
// paths it was given with the fixed certificate for "localhost" of the
// fixtures, which the client is told to trust.
#include <QByteArray>
#include <QObject>
#include <QSslCertificate>
#include <QSslServer>
#include <map>
#include <string>
#include <vector>

class QSslSocket;

struct TServedFile {
    int Status = 200;
    QByteArray Reason = "OK";
    QByteArray Body;
    // Only the first bytes are sent, then the answer waits for good.
    qsizetype SendOnly = -1;
};

class TTestHttpsServer : public QObject {
public:
    TTestHttpsServer();
    ~TTestHttpsServer() override;
    // "localhost:" and the port it listens on.
    std::string Host() const;
    void Serve(const QByteArray& path, TServedFile file) { files_[path] = std::move(file); }
    // How many requests for the path were read.
    int Requests(const QByteArray& path) const;
    static QSslCertificate Certificate();

private:
    void Accept();
    void Answer(QSslSocket* socket);

    QSslServer server_;
    std::map<QByteArray, TServedFile> files_;
    std::map<QByteArray, int> requests_;
    std::vector<QSslSocket*> sockets_;
};
