/*
 * Builds the payment subscription dialog: an optional remote picture above a plain-text message
 * and one OK button that closes the dialog. RemotePicture fetches an image over http or https with
 * a timeout and a size cap. It reports the outcome once through loaded(bool), keeps the decoded
 * image, and paints it scaled to fit with the top corners rounded.
 */
#include "provider/payment_subscribe_dialog.h"

#include "network/pinned_certificate.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/app_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kTopRadius = 20;
constexpr int kPreferredWidth = 480;
constexpr int kTransferTimeoutMs = 30000;
// A packages picture is a few hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxPictureBytes = 16ll << 20;

// A rectangle whose two top corners are rounded.
QPainterPath topRounded(const QRectF &r, qreal radius)
{
    // The radius is capped at half the shorter side so the two corner curves cannot overlap; a
    // rectangle 30 high with radius 20 gets d = 15.
    const qreal d = qMin(radius, qMin(r.width(), r.height()) / 2);
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + d);
    path.quadTo(r.topLeft(), QPointF(r.left() + d, r.top()));
    path.lineTo(r.right() - d, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + d));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    return path;
}
} // namespace

RemotePicture::RemotePicture(int boxHeight, QWidget *parent)
    : QWidget(parent), m_boxHeight(qMax(1, boxHeight))
{
    setObjectName(QStringLiteral("paymentPicture"));
    setFixedHeight(m_boxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize RemotePicture::sizeHint() const
{
    return {kPreferredWidth, m_boxHeight};
}

void RemotePicture::load(QNetworkAccessManager &nam, const QUrl &url,
                         const QString &pinnedCertificateFile)
{
    const QString scheme = url.scheme().toLower();
    // Addresses that are invalid, have no host, or use another scheme are refused at once with
    // loaded(false), before any request is made.
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        qCWarning(lcTavlion) << "Payment picture address refused";
        Q_EMIT loaded(false);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // A transfer stalled for 30 seconds is aborted; the reply then finishes with an error, and
    // onFinished reports loaded(false).
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply *reply = nam.get(request);
    // The reply goes with this picture: a dialog closed early stops the download.
    reply->setParent(this);
    PinnedCertificate::apply(reply, pinnedCertificateFile);
    // Aborting past 16 MiB ends the reply with an error, so an oversized body is never decoded.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxPictureBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, &RemotePicture::onFinished);
    m_reply = reply;
}

void RemotePicture::onFinished()
{
    // The reply is taken out of m_reply before anything else, so a repeated finished delivery
    // finds nothing and returns.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    // deleteLater, not delete, because this runs inside the reply's own finished signal.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcTavlion).noquote() << "Payment picture not loaded:" << reply->errorString();
        Q_EMIT loaded(false);
        return;
    }
    // QImage::fromData detects the format from the bytes and returns a null image when they are
    // not a readable picture.
    const QImage image = QImage::fromData(reply->readAll());
    if (image.isNull()) {
        qCWarning(lcTavlion) << "Payment picture is not an image";
        Q_EMIT loaded(false);
        return;
    }
    m_image = image;
    update();
    Q_EMIT loaded(true);
}

void RemotePicture::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The image is scaled to fit the widget and centred: an 800x400 image in a 480x200 widget
    // becomes 400x200, placed 40 pixels from the left.
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2.0, (height() - fitted.height()) / 2.0),
                        QSizeF(fitted));
    // The clip follows the fitted image, not the widget, so the rounded corners sit on the picture
    // itself.
    p.setClipPath(topRounded(target, kTopRadius));
    p.drawImage(target, m_image);
}

AppDialog *makePaymentSubscribeDialog(const QString &message, int boxHeight)
{
    auto *dialog = new AppDialog;
    dialog->setObjectName(QStringLiteral("paymentSubscribeDialog"));

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // A box height of zero or less leaves the dialog without a picture.
    if (boxHeight > 0)
        layout->addWidget(new RemotePicture(boxHeight));

    const TextStyle style = Themes::current().textTheme.bodyMedium;
    auto *text = new QLabel(message);
    text->setObjectName(QStringLiteral("dialogMessage"));
    text->setTextFormat(Qt::PlainText); // the server's text is shown, never interpreted
    text->setWordWrap(true);
    text->setFont(style.font);
    QPalette pal = text->palette();
    pal.setColor(QPalette::WindowText, style.color);
    text->setPalette(pal);
    layout->addWidget(text);
    dialog->setContentWidget(content);

    // Drawn as the selected text button: the accent fill, corners of 3 and dark text.
    auto *ok = new DialogButton(QStringLiteral("OK"), QStringLiteral("ok"), DialogButton::Look::Text);
    ok->setObjectName(QStringLiteral("okButton"));
    dialog->actionsLayout()->addWidget(ok);
    dialog->registerButton(ok);
    dialog->setSelectionKey(QStringLiteral("ok"));
    QObject::connect(ok, &QAbstractButton::clicked, dialog, [dialog] { dialog->closeDialog(); });
    return dialog;
}
