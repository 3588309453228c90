#include "UpdateTestServer.h"

#include "TestPaths.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <gtest/gtest.h>

namespace {

QByteArray FixtureBytes(const char* name)
{
    QFile file(QString::fromStdString((testpaths::fixturesDir() / "tls" / name).string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QSslCertificate TTestHttpsServer::Certificate()
{
    return QSslCertificate(FixtureBytes("localhost-cert.pem"), QSsl::Pem);
}

TTestHttpsServer::TTestHttpsServer()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(Certificate());
    config.setPrivateKey(QSslKey(FixtureBytes("localhost-key.pem"), QSsl::Rsa, QSsl::Pem));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server asks no client certificate
    server_.setSslConfiguration(config);
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0)) << server_.errorString().toStdString();
    connect(&server_, &QSslServer::pendingConnectionAvailable, this, &TTestHttpsServer::Accept);
}

TTestHttpsServer::~TTestHttpsServer()
{
    for (QSslSocket* socket : sockets_)
        socket->abort();
}

std::string TTestHttpsServer::Host() const
{
    return "localhost:" + std::to_string(server_.serverPort());
}

int TTestHttpsServer::Requests(const QByteArray& path) const
{
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
}

void TTestHttpsServer::Accept()
{
    while (server_.hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection());
        if (!socket)
            continue;
        sockets_.push_back(socket);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { Answer(socket); });
        if (socket->bytesAvailable() > 0)
            Answer(socket);
    }
}

void TTestHttpsServer::Answer(QSslSocket* socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray path = words.size() > 1 ? words[1] : QByteArray();
    ++requests_[path];
    auto it = files_.find(path);
    const TServedFile file = it != files_.end() ? it->second : TServedFile{404, "Not Found", "missing", -1};
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(file.Status) + " " + file.Reason +
                        "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                        QByteArray::number(file.Body.size()) + "\r\nConnection: close\r\n\r\n";
    if (file.SendOnly >= 0) {
        socket->write(answer + file.Body.left(file.SendOnly));
        return;
    }
    socket->write(answer + file.Body);
    socket->disconnectFromHost();
}
