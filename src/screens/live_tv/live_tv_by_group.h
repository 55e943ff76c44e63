#pragma once

#include "screens/catalogue/poster_row_browser.h"

#include <QString>

class AppStores;

// The page of one live group: the group's channels and matches as rows of live tiles, page by
// page as the server gives them (each page is added after the ones before it), under a header
// with the back button and the group's title. It is the poster-row browser with live tiles and
// the group's own rules (PosterRowBrowserOptions::liveGroup): keys named after the group, the
// live follow-scroll with its paging quotient, centre-scrolled strips, and the next page also
// asked when the rows are scrolled to within 100 pixels of their end. A tile opens
// PlayerSelection.
//
// While it has no rows the back button holds the focus and the list says "Loading...", then
// "Could not load channels." when the first page failed or "No channels in this group." when it
// came back empty; rows that arrive later replace the line and take the focus.
class LiveTvByGroup : public PosterRowBrowser
{
    Q_OBJECT
public:
    LiveTvByGroup(AppStores &stores, QString groupTitle, QString groupType, QWidget *parent = nullptr);
    ~LiveTvByGroup() override;

    const QString &groupTitle() const { return m_groupTitle; }
    const QString &groupType() const { return m_groupType; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onRowsChanged();
    void placeEmptyFocus();
    void updateFocusLooks();

    AppStores &m_stores;
    QString m_groupTitle;
    QString m_groupType;
};
