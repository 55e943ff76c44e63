#pragma once

#include "model/series_model.h"
#include "screens/title/details_panel.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppStores;
class ScrollBarAnimator;
class QScrollArea;

// One series: its blurred poster, header with category chips, the Reviews and Bookmark buttons,
// one chip per season, its cast and the series it suggests. The page empties the series store
// when it starts and before every reload, so it shows a spinner (with a back button, and a
// short error when the load fails) until the series it asked for arrives. A highlight follows
// the keyboard focus: the element that receives a key event becomes the selection, named by
// its key ("backbtn", "review_detail", "bookmark", "s<season id>", "<category id>cat",
// "cast:<index>", "<series id>sug", "tag:<tag id>" in the details panel; "title" names none).
class SerieSelection : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString selectionKey READ selectionKey)
public:
    SerieSelection(AppStores &stores, std::optional<QString> seriesId, QWidget *parent = nullptr);
    ~SerieSelection() override;

    // The series' id as decimal text; none counts as the empty text.
    const std::optional<QString> &seriesId() const { return m_seriesId; }
    // The series the page asks for now: its own, or the suggestion loaded in its place.
    const QString &currentId() const { return m_currentId; }
    const QString &selectionKey() const { return m_key; }
    bool isLoading() const;
    bool showsError() const;
    // Where the page scroll is heading (the step under way), and where it is.
    int pageScrollTarget() const { return m_scrollTarget; }
    int pageScrollOffset() const;
    DetailsPanel *detailsPanel() const { return m_details; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class View { Loading, Failed, Content };

    View viewFor() const;
    const Data *shownSeries() const;
    void rebuild();
    void buildWaiting(bool failed);
    void buildContent(const Data &series);
    QWidget *buildActions(const Data &series, QWidget *parent);
    QWidget *buildSeasons(const Data &series, QWidget *parent);

    void setKey(const QString &key);
    void applyHighlight();
    void closePage();
    void scrollPageBy(int delta);

    void openDetails();
    void toggleBookmark();
    void openSeason(const Seasons &season);
    void openCategory(std::optional<qint64> id, const QString &name);
    void openCast(const QString &name);
    void openTag(const QString &name);
    void loadSuggestion(qint64 id);
    // Empties the store and asks for the current series again.
    void reload();

    AppStores &m_stores;
    std::optional<QString> m_seriesId;
    QString m_currentId;
    QString m_key;
    View m_view = View::Loading;
    bool m_firstSeasonFocused = false;
    bool m_dirty = false;
    // Where the focus and the page scroll were before a reload, to return there.
    QString m_resumeKey;
    int m_resumeScroll = 0;
    int m_scrollTarget = 0;

    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    ScrollBarAnimator *m_scroller = nullptr;
    QPointer<DetailsPanel> m_details;
    QPointer<QWidget> m_pendingFocus;
};
