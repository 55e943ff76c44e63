#pragma once

#include "screens/placeholder_page.h"

#include <optional>

class VersionCheck : public PlaceholderPage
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
