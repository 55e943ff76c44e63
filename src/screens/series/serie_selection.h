#pragma once

#include "screens/placeholder_page.h"

#include <optional>

class SerieSelection : public PlaceholderPage
{
    Q_OBJECT
public:
    SerieSelection(AppStores &stores, std::optional<QString> seriesId, QWidget *parent = nullptr);

    // The series' id as decimal text; none counts as the empty text.
    const std::optional<QString> &seriesId() const { return m_seriesId; }

private:
    std::optional<QString> m_seriesId;
};
