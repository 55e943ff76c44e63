#include "player/player_screen.h"

PlayerScreen::PlayerScreen(AppStores &stores, const QString &streamUrl, const QString &streamId, bool isLive,
                           const std::optional<QString> &referer, const std::optional<QString> &userAgent,
                           bool showLogo, const QString &contentKind, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Player"), true, parent)
    , m_streamUrl(streamUrl)
    , m_streamId(streamId)
    , m_isLive(isLive)
    , m_referer(referer)
    , m_userAgent(userAgent)
    , m_showLogo(showLogo)
    , m_contentKind(contentKind)
{
    setObjectName(QStringLiteral("PlayerScreen"));
}
