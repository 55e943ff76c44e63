#pragma once

#include "screens/placeholder_page.h"

#include <QString>

#include <optional>

class AppStores;

// The player page, opened on one stream. For now it only holds what it was opened with: it
// plays nothing, and it never shows or logs the address, which is as secret as the link it
// was decrypted from.
class PlayerScreen : public PlaceholderPage
{
    Q_OBJECT
public:
    PlayerScreen(AppStores &stores, const QString &streamUrl, const QString &streamId, bool isLive,
                 const std::optional<QString> &referer, const std::optional<QString> &userAgent, bool showLogo,
                 const QString &contentKind, QWidget *parent = nullptr);

    const QString &streamUrl() const { return m_streamUrl; }
    const QString &streamId() const { return m_streamId; }
    bool isLive() const { return m_isLive; }
    const std::optional<QString> &referer() const { return m_referer; }
    const std::optional<QString> &userAgent() const { return m_userAgent; }
    bool showLogo() const { return m_showLogo; }
    const QString &contentKind() const { return m_contentKind; }

private:
    QString m_streamUrl;
    QString m_streamId;
    bool m_isLive;
    std::optional<QString> m_referer;
    std::optional<QString> m_userAgent;
    bool m_showLogo;
    QString m_contentKind;
};
