#include "app/UpdateHttp.h"

#include "services/FastIni.h"
#include "services/Func.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

const char* const kUpdateHostSection = "SETUP";
const char* const kUpdateHostKey = "UpdateHost";
const char* const kReleaseNotesPath = "/zentrova/release_e.txt";
const char* const kInstallerPath = "/zentrova/brevantosetup.exe";
const char* const kInstallerFileName = "brevantosetup.exe";

namespace {

// A server that stops sending for this long ends the request.
constexpr int kTransferTimeoutMs = 60000;

QList<QSslCertificate> extraAuthorities;

std::string SettingName()
{
    return std::string("key \"") + kUpdateHostKey + "\" of section [" + kUpdateHostSection + "] in \"Brevanto.ini\"";
}

QSslConfiguration UpdateSslConfiguration()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraAuthorities.isEmpty())
        config.addCaCertificates(extraAuthorities);
    return config;
}

}  // namespace

QUrl UpdateUrl(const char* path, std::string& whyNot)
{
    const std::string host = SettingsIni ? SettingsIni->ReadString(kUpdateHostSection, kUpdateHostKey, "") : "";
    if (host.empty()) {
        whyNot = "no update server is set (" + SettingName() + ")";
        return {};
    }
    const QString text = QString::fromStdString(host);
    QUrl url(QStringLiteral("https://") + text, QUrl::StrictMode);
    const bool hostOnly = url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
                          url.path().isEmpty() && !url.hasQuery() && !url.hasFragment() &&
                          !text.contains(QLatin1Char('@'));
    if (!hostOnly) {
        whyNot = "the update server \"" + host + "\" is not a host name with an optional port (" + SettingName() + ")";
        return {};
    }
    url.setPath(QString::fromLatin1(path));
    return url;
}

void SetUpdateCaCertificates(const QList<QSslCertificate>& certificates)
{
    extraAuthorities = certificates;
}

std::string HttpGetErrorText(const QString& message, int status)
{
    return "http get error: " + message.toStdString() + " responcecode=" + std::to_string(status);
}

THttpsGet::THttpsGet(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

THttpsGet::~THttpsGet()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

void THttpsGet::Start(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setSslConfiguration(UpdateSslConfiguration());
    request.setTransferTimeout(kTransferTimeoutMs);
    received_ = 0;
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &THttpsGet::OnReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &THttpsGet::OnFinished);
}

void THttpsGet::Abort()
{
    if (reply_)
        reply_->abort();
}

int THttpsGet::Status() const
{
    return reply_ ? reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

// Progress is counted here, with every piece that arrives: Qt's own progress
// signal waits for a pause between pieces, so a short answer may have none.
void THttpsGet::OnReadyRead()
{
    if (!reply_->isOpen())
        return;
    const QByteArray bytes = reply_->readAll();
    received_ += bytes.size();
    emit Progress(received_, reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    const int status = Status();
    // The body of a redirect or an error answer is not the file asked for.
    if (status >= 200 && status < 300 && !bytes.isEmpty())
        emit BodyData(bytes);
}

void THttpsGet::OnFinished()
{
    QNetworkReply* reply = reply_;
    OnReadyRead();
    HTTPS_RESULT result;
    result.Status = Status();
    result.StatusText = QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    // An error answer (400 or more) is an answer, not a failure of the request.
    result.Failed = reply->error() != QNetworkReply::NoError && result.Status < 400;
    if (result.Failed)
        result.ErrorText = reply->errorString();
    reply_ = nullptr;
    reply->deleteLater();
    emit Finished(result);
}
