#pragma once
// The poster-row rules driven without a page: a host that records what the rules ask of it,
// and rows of plain titles.
#include "model/movie_info.h"
#include "screens/catalogue/poster_row_controller.h"

#include <QList>
#include <QPair>

#include <stdexcept>

namespace rowertest {

// `rows` rows of `columns` titles, ids row * 100 + column + 1.
inline PosterRowController::Rows rowsOf(int rows, int columns)
{
    PosterRowController::Rows out;
    for (int r = 0; r < rows; ++r) {
        QList<MovieInfo> row;
        for (int c = 0; c < columns; ++c) {
            MovieInfo item;
            item.id = r * 100 + c + 1;
            row.append(item);
        }
        out.append(row);
    }
    return out;
}

struct RecordingHost : PosterRowController::Host
{
    QList<int> focused;
    QList<int> scrolls;
    QList<QPair<int, int>> opened;
    int nextPages = 0;
    int refreshes = 0;
    int offset = 0;
    int maximum = 2000;
    bool failOpening = false;

    void focusRow(int row) override { focused.append(row); }
    int scrollOffset() const override { return offset; }
    int maximumScrollOffset() const override { return maximum; }
    void animateScroll(int to) override { scrolls.append(to); }
    void requestNextPage() override { ++nextPages; }
    void showRefresh() override { ++refreshes; }
    void openTitle(int row, int column) override
    {
        if (failOpening)
            throw std::runtime_error("no page for that title");
        opened.append({row, column});
    }
    void clear()
    {
        focused.clear();
        scrolls.clear();
        opened.clear();
        nextPages = refreshes = 0;
    }
};

} // namespace rowertest
