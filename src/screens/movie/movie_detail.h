#pragma once

#include "screens/placeholder_page.h"

#include <optional>

class MovieDetail : public PlaceholderPage
{
    Q_OBJECT
public:
    MovieDetail(AppStores &stores, std::optional<QString> movieId, QWidget *parent = nullptr);

    // The movie's id as decimal text; none when opened by name.
    const std::optional<QString> &movieId() const { return m_movieId; }

private:
    std::optional<QString> m_movieId;
};
