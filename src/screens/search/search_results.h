#pragma once

// The result rows of both search pages: the poster-row browser over MovieProvider's keyword
// search, as the search pages bind it.
//
// - Every search is a list of its own: the initial call returns it and the page shows it from
//   then on. An answer for an earlier keyword lands in that earlier list and is never shown.
// - Further pages are asked for the list on screen, with that list's own keyword, so a change
//   of the query text never pages another search's rows.
// - The store's keyword rows are cleared when the page starts and when it goes.

#include "screens/catalogue/poster_row_browser.h"

#include <QObject>
#include <QString>

#include <functional>

class AppStores;
class MovieProvider;

class SearchResults : public QObject
{
    Q_OBJECT
public:
    // `leftAtFirstColumn`: the page's answer to Left in a row's first column (true: taken).
    SearchResults(AppStores &stores, PosterRowBrowserOptions options, QWidget *parent,
                  std::function<bool(int row)> leftAtFirstColumn = {});
    ~SearchResults() override;

    PosterRowBrowser *browser() const { return m_browser; }
    // An initial search: the rows are empty until its first page arrives.
    void search(const QString &keyword);
    // The keyword of the search on screen (lower-cased, as sent); empty before the first.
    QString keyword() const;

private:
    MovieProvider &m_store;
    PosterRowBrowser *m_browser = nullptr;
};
