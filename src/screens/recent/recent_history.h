#pragma once

#include "screens/catalogue/poster_row_browser.h"

class DeleteAllButton;
class RefreshStrip;
class RemoteFocusContainer;

// The dashboard's watch history: the titles the member watched, movies and series mixed, in
// rows the server groups page by page. A card asks whether to open the title or to delete
// that entry; "Delete all" empties the history after a confirmation. Above the rows sit an
// invisible strip that refreshes (Up, Select, Enter) and the "Delete all" button.
class RecentHistory : public PosterRowBrowser
{
    Q_OBJECT
public:
    explicit RecentHistory(AppStores &stores, QWidget *parent = nullptr);

    RefreshStrip *refreshStrip() const { return m_strip; }
    RemoteFocusContainer *deleteAllContainer() const { return m_deleteAll; }
    DeleteAllButton *deleteAllButton() const { return m_button; }

    // The choice on a card: open its title or delete its entry.
    void onClickDetails(const MovieInfo &item);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    // An empty history has no row to take the focus from the side menu: the button takes it.
    void takeFocusWhileEmpty();
    void deleteAll();
    void openDetail(const MovieInfo &item);

    AppStores &m_stores;
    RefreshStrip *m_strip = nullptr;
    RemoteFocusContainer *m_deleteAll = nullptr;
    DeleteAllButton *m_button = nullptr;
    QWidget *m_controls = nullptr;
};
