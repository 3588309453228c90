#pragma once
// The HTTPS requests of the update check: one GET at a time on Qt's event
// loop, certificate verification always on, redirects followed only from
// HTTPS to HTTPS. The maker's server is a setting of "Brevanto.ini".
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

// Where the server is kept: key "UpdateHost" of section "SETUP", a host name
// with an optional ":port". Empty by default: then no check is made.
extern const char* const kUpdateHostSection;
extern const char* const kUpdateHostKey;
// The two paths on the maker's server.
extern const char* const kReleaseNotesPath;
extern const char* const kInstallerPath;
// The installer's name in the data folder.
extern const char* const kInstallerFileName;

// The address of path on the server of the settings; empty (with the reason
// in whyNot) when the setting is empty or is not a host with an optional port.
QUrl UpdateUrl(const char* path, std::string& whyNot);

// Authorities trusted besides the system's (tests give their own); the
// certificate of the server is verified against them in any case.
void SetUpdateCaCertificates(const QList<QSslCertificate>& certificates);

// How one GET ended.
struct HTTPS_RESULT {
    int Status = 0;        // HTTP status code; 0 when no answer came
    QString StatusText;    // the answer's reason phrase
    bool Failed = false;   // no whole answer: connection, certificate, timeout or Abort
    QString ErrorText;     // Qt's message when Failed
};

// "http get error: " + the message + " responcecode=" + the status.
std::string HttpGetErrorText(const QString& message, int status);

class THttpsGet : public QObject {
    Q_OBJECT
public:
    explicit THttpsGet(QObject* parent = nullptr);
    ~THttpsGet() override;
    // Starts the GET; the answer comes through the signals.
    void Start(const QUrl& url);
    // Ends a running GET; it finishes as failed.
    void Abort();
    bool Running() const { return !reply_.isNull(); }

signals:
    // The bytes so far and the size the server announced (0 when unknown),
    // with every piece of the body that arrives.
    void Progress(qint64 received, qint64 total);
    // Body bytes as they arrive, for answers with a status below 400.
    void BodyData(const QByteArray& bytes);
    void Finished(const HTTPS_RESULT& result);

private:
    void OnReadyRead();
    void OnFinished();
    int Status() const;

    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    qint64 received_ = 0;  // body bytes so far
};
