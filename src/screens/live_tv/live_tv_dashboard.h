#pragma once

// The older live TV dashboard, which only the older home page opens. It shows the live groups of
// the live store as rows: the row's title, then a strip of the group's channels and matches and
// one See More tile that the page adds after them. It has no key handling of its own: every row
// title and tile is a remote-control focus container, the arrow keys move the focus between them
// geometrically, Select or Enter activates the focused one, and whatever takes the focus becomes
// the selection. A 10-pixel strip above the header refreshes on Up.
//
// - Tiles never change size; see live_tv_dashboard_tiles.h for their look.
// - The rows are rebuilt from the store's groups whenever they change; nothing here keeps an
//   index into them, so a shorter reply can never be read past its end. The focus stays on the
//   element with the same key, else moves to the first tile, else to the back button.
// - The selection survives an opened page: the tile that opened it stays highlighted.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppStores;
class LiveTvProvider;
class PullToRefresh;
class PushedHeader;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class RemoteFocusContainer;
class ScaledTile;
struct LiveTvModel;

class LiveTvDashboard : public QWidget
{
    Q_OBJECT
public:
    LiveTvDashboard(AppStores &stores, bool isFromHome, QWidget *parent = nullptr);
    ~LiveTvDashboard() override;

    bool isFromHome() const { return m_isFromHome; }
    const QString &selectionKey() const { return m_selectionKey; }

    // Keys: a tile is its row title, ":" and the entry's id ("null" without one); the See More
    // tile is the row title and "_seemore".
    static QString tileKey(const QString &groupTitle, const LiveTvModel &entry);
    static QString seeMoreKey(const QString &groupTitle);

    QWidget *refreshStrip() const { return m_refreshStrip; }
    PushedHeader *header() const { return m_header; }
    PullToRefresh *pullToRefresh() const { return m_pull; }
    QScrollArea *listArea() const { return m_list; }
    QLabel *loadingLabel() const { return m_loading; }
    int rowCount() const { return int(m_rows.size()); }
    RemoteFocusContainer *rowTitle(int row) const;
    QScrollArea *strip(int row) const;
    // The tiles of a row in order: the entries', then the See More tile.
    QList<ScaledTile *> tiles(int row) const;
    // The focus container of a tile.
    static RemoteFocusContainer *boxOf(ScaledTile *tile);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row
    {
        QString title;
        RemoteFocusContainer *titleBox = nullptr;
        QScrollArea *strip = nullptr;
        QList<ScaledTile *> tiles;
    };

    void buildFrame();
    void onStoreChanged();
    void rebuildRows();
    QWidget *buildRow(const QString &title, const QList<LiveTvModel> &entries, Row &row);
    RemoteFocusContainer *contain(ScaledTile *tile, std::function<void()> activate);
    void layoutTiles();
    int windowWidth() const;
    int stripHeight() const;
    void setSelectionKey(const QString &key);
    void applySelection();
    QString focusedKey() const;
    void restoreFocus(const QString &key);
    void onTapLive(const LiveTvModel &entry);
    void openGroup(const QString &title);
    void close();

    AppStores &m_stores;
    LiveTvProvider &m_live;
    bool m_isFromHome;
    QString m_selectionKey;
    QString m_shownGroups;
    QWidget *m_refreshStrip = nullptr;
    PushedHeader *m_header = nullptr;
    QLabel *m_loading = nullptr;
    QScrollArea *m_list = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    PullToRefresh *m_pull = nullptr;
    QList<Row> m_rows;
};
