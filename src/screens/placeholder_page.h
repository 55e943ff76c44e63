#pragma once

#include <QWidget>

class AppStores;

// The frame of a screen whose content is still to come: a header with a back control and the
// screen's title. The back control leaves the screen like the navigator's back.
class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    PlaceholderPage(AppStores &stores, const QString &title, bool showHeader, QWidget *parent);

    AppStores &stores() const { return m_stores; }

private:
    AppStores &m_stores;
};
