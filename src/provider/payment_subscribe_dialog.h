#pragma once

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class AppDialog;
class QNetworkAccessManager;
class QNetworkReply;

// A picture from the server, fitted whole into its box, with the two top corners rounded.
// Only http and https addresses are fetched; until the picture is there (or when it cannot be
// had) the box stays empty, so the dialog never jumps.
class RemotePicture : public QWidget
{
    Q_OBJECT
public:
    RemotePicture(int boxHeight, QWidget *parent = nullptr);

    // Starts the download on `nam`; the TLS pin is the API host's certificate file.
    void load(QNetworkAccessManager &nam, const QUrl &url, const QString &pinnedCertificateFile);
    const QImage &image() const { return m_image; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void loaded(bool ok);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onFinished();

    int m_boxHeight;
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
};

// The payment-process notice: the packages picture above the message, and an OK that closes
// it. `boxHeight` is the picture's box (at most half the window's height); 0 for a notice
// without a picture.
AppDialog *makePaymentSubscribeDialog(const QString &message, int boxHeight);
