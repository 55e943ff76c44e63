#pragma once

// A chip page: the catalogue's categories, tags or collections as gradient chips under the
// headings "Movies" and "Series", each chip leading to the listing of its entry. The genre, tag
// and collection pages are this one page driven by a row of ChipPageTable.
//
// What a reader needs to use it right:
// - The page asks MovieProvider for its lists when it starts (after the frame) and again on a
//   pull; it shows whatever lists the store holds, so an earlier visit's chips show at once.
// - A store notification rebuilds only the sections whose list changed; the focused chip and the
//   selection key outlive the rebuild.
// - The selection key names the highlighted chip. The pointer entering a chip selects it; the
//   keyboard selects the chip that holds the focus when a key is released on it (the first movie
//   chip at once, on every focus change). Select and Enter open the focused chip, a click the
//   clicked one; the table says whether opening selects the chip first.
// - Arrow keys are the window's directional focus movement (Left from the leftmost chips reaches
//   the side menu); the page scrolls the focused chip into view.
// - Select on the side menu (focusEnterType ONLYENTER) hands the focus to the first movie chip
//   after the frame; with no movie chip yet the page holds the focus itself and the first movie
//   chip takes it as soon as it is built.
// - When a listing opened from here is closed, the chip that opened it has the focus and the
//   highlight again.

#include "screens/gener/chip_page_table.h"

#include <QPointer>
#include <QWidget>

#include <array>

class AppStores;
class ChipSection;
class ChipWidget;
class MovieProvider;
class PullToRefresh;
class QFrame;
class QLabel;
class QScrollArea;

class ChipPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinColumns = 3;
    static constexpr int kColumnWidth = 130;

    ChipPage(AppStores &stores, ChipPageSpec spec, QWidget *parent = nullptr);
    ~ChipPage() override;

    // Grid columns for a window `windowWidth` logical pixels wide (the whole window, not the
    // page): one per 130 pixels, at least 3.
    static int columnCount(int windowWidth);

    const ChipPageSpec &spec() const { return m_spec; }
    const QString &selectionKey() const { return m_selectionKey; }
    int columns() const { return m_columns; }

    // 0: the movie section, 1: the series section.
    ChipSection *section(int index) const;
    QLabel *heading(int index) const;
    QFrame *divider() const { return m_divider; }
    // The chip whose key is `key`, or null.
    ChipWidget *chip(const QString &key) const;
    // The chip that carries the page's focus: the first of the movie section, or null.
    ChipWidget *firstMovieChip() const;
    QScrollArea *scrollArea() const { return m_scroll; }
    PullToRefresh *pullToRefresh() const { return m_pull; }

    // The page's load calls, without waiting for their answers.
    void load();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildFrame();
    // Rebuilds the sections whose list differs from what they show.
    void syncSections();
    void rebuildSection(int index, const QList<MovieCategory> &entries);
    ChipWidget *makeChip(int section, const MovieCategory &entry);
    void setSelectionKey(const QString &key);
    void chipFocusChanged(ChipWidget *chip, int section, bool gained);
    void open(ChipWidget *chip, int section, bool byClick);
    void listingClosed();
    // The first movie chip takes the focus when nothing of the window holds it but this page.
    void offerFocusToFirstChip();
    QWidget *handOverTarget();
    void updateColumns();
    void resizeContent();
    void watchWindow();

    AppStores &m_stores;
    MovieProvider &m_movies;
    ChipPageSpec m_spec;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    std::array<QLabel *, 2> m_headings{};
    std::array<ChipSection *, 2> m_sections{};
    QFrame *m_divider = nullptr;
    PullToRefresh *m_pull = nullptr;
    // The lists the sections were built from.
    std::array<QList<MovieCategory>, 2> m_shown;
    std::array<bool, 2> m_built{false, false};
    QString m_selectionKey;
    // The chip whose listing is open above the page.
    QString m_openedKey;
    int m_columns = kMinColumns;
    // While chips are replaced, their focus changes are not the user's.
    bool m_rebuilding = false;
    QPointer<QWidget> m_watchedWindow;
};
