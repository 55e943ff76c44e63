#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppStores;
class DeepLinkSource;

// One tlapp: link as the dashboard reads it: the path as received, which chooses the content
// kind, and six query values. A link is outside input: parse() refuses anything that is not a
// well-formed tlapp: link within the length limits.
struct DeepLink
{
    static constexpr qsizetype kMaxLinkLength = 4096;
    static constexpr qsizetype kMaxValueLength = 512;

    QString path;
    std::optional<QString> type;
    std::optional<QString> id;
    std::optional<QString> keyword;
    std::optional<QString> title;
    std::optional<QString> live;
    std::optional<QString> category;

    // "&amp;" counts as "&" (links copied out of HTML carry it).
    static std::optional<DeepLink> parse(const QString &text);
    // The id as canonical decimal text when it is a whole number that fits 64 bits; else nothing.
    std::optional<qint64> wholeNumberId() const;
};

// Opens the page a link names directly above its dashboard, closing every page and dialog
// above the dashboard first (a title page, the player, a listing). It lives as long as the
// dashboard, and so does its listening: a link that arrives while no dashboard exists is not
// opened.
class DeepLinkDispatcher : public QObject
{
    Q_OBJECT
public:
    DeepLinkDispatcher(QWidget *dashboard, AppStores &stores, DeepLinkSource *source);

    // Asks for the start link (opened when there is one), then listens for further links.
    void initDeepLinks();
    // True when `link` opened a page.
    bool openAppLink(const QString &link);

private:
    QPointer<QWidget> m_dashboard;
    AppStores &m_stores;
    QPointer<DeepLinkSource> m_appLinks;
};
