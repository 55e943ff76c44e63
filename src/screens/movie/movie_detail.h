#pragma once

#include "model/movie_info.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppStores;
class BlurredBackdrop;
class DetailsPanel;
class QLabel;
class QScrollArea;
class QStackedLayout;
class RoundBackButton;

// One movie: its blurred poster, header, the Watch, Reviews and Bookmark buttons, its cast and
// the movies it suggests. The page follows the movie store: a loading view until the detail of
// the id it asked for arrives (with a back button, and a short error when the load fails),
// then the content. A highlight follows the keyboard focus: the element that receives a key
// event becomes the selection, named by its key ("backbtn", "watch", "review_detail",
// "bookmark", "<category id>cat", "cast:<index>", "<movie id>sug").
class MovieDetail : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString selectionKey READ selectionKey)
public:
    MovieDetail(AppStores &stores, std::optional<QString> movieId, QWidget *parent = nullptr);
    ~MovieDetail() override;

    // The movie's id as decimal text; none when opened by name.
    const std::optional<QString> &movieId() const { return m_movieId; }
    // The movie the page asks for now: its own, or the suggestion loaded in its place.
    const QString &currentId() const { return m_currentId; }
    const QString &selectionKey() const { return m_key; }
    bool isLoading() const;
    bool showsError() const;

    // What Bookmark says of a title whose type the service does not know.
    static QString cannotBookmarkText();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class View { Loading, Failed, Content };

    // The store's state as this page shows it.
    View viewFor() const;
    const MovieInfo *shownRecord() const;
    void storeChanged();
    void rebuild();
    void buildLoading(bool failed);
    void buildContent(const MovieInfo &movie);
    QWidget *buildActions(const MovieInfo &movie, QWidget *parent);
    QWidget *buildCasts(const RecordList<Casts> &casts, QWidget *parent);
    QWidget *buildSuggestions(QWidget *parent);
    QWidget *buildChip(const Categories &category, QWidget *parent);

    void setKey(const QString &key);
    void applyHighlight();
    bool watchAllowed() const;
    void closePage();

    void openLinks();
    void openDetails();
    void toggleBookmark();
    void openCategory(std::optional<qint64> id, const std::optional<QString> &name);
    void openCast(const QString &name);
    void loadSuggestion(qint64 id);
    void reload(bool clearFirst);

    AppStores &m_stores;
    std::optional<QString> m_movieId;
    QString m_currentId;
    // The id of the movie the content shows; kept while a suggestion loads in its place.
    QString m_shownId;
    QString m_key;
    View m_view = View::Loading;
    bool m_watchFocused = false; // the Watch button took the focus when first shown

    QWidget *m_body = nullptr;
    BlurredBackdrop *m_backdrop = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPointer<DetailsPanel> m_details;
    QPointer<QWidget> m_pendingFocus;
};
