#pragma once

#include "screens/version_check/notice_page.h"

#include <optional>

// Tells the user that a newer version must be installed and offers the downloads page.
class VersionCheck : public NoticePage
{
    Q_OBJECT
public:
    explicit VersionCheck(AppStores &stores, std::optional<QString> message = std::nullopt,
                          QWidget *parent = nullptr);

    // The server's message; none when opened by name.
    const std::optional<QString> &message() const { return m_message; }

private:
    std::optional<QString> m_message;
};
