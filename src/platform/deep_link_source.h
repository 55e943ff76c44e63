#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Where the `tlapp:` links this client is asked to open come from: the link it was started
// with, and the links that later starts of the client hand over while it runs (see
// SingleInstance). Whoever opens links asks for the start link and listens to linkReceived;
// nobody listening means a link is not opened.
class DeepLinkSource : public QObject
{
    Q_OBJECT
public:
    explicit DeepLinkSource(QObject *parent = nullptr);
    ~DeepLinkSource() override;

    // The application's source; null while there is none (tests make their own).
    static DeepLinkSource *instance();
    static void setInstance(DeepLinkSource *source);

    // The link of a command line (program first, as QCoreApplication::arguments() gives it):
    // the first argument after the program, past the "--" the desktop entry puts before it,
    // when it is a tlapp: link; nothing otherwise.
    static std::optional<QString> linkFromArguments(const QStringList &arguments);

    void setInitialLink(std::optional<QString> link);

    // The start link arrives after the current event, never inside this call, and only once:
    // a dashboard made again later (after signing in again) must not reopen a link the member
    // may have followed an hour ago. `callback` is dropped when `receiver` has gone.
    void getInitialLink(QObject *receiver, std::function<void(std::optional<QString>)> callback);

    // A link handed over while the client runs; empty texts are dropped.
    void deliver(const QString &link);
    // Something went wrong on the way in (a refused hand-over).
    void reportError(const QString &error);

Q_SIGNALS:
    void linkReceived(const QString &link);
    void errorOccurred(const QString &error);

private:
    std::optional<QString> m_initialLink;
};
