// The floor for bench_home_keys: the smallest Qt Widgets program with the same route of arrow
// keys. 20 rows of 20 poster tiles (each a decoded picture at its size, the selected one framed)
// in a scrolled page; Right and Down move the selection and bring the tile into sight. Each key
// is timed as the client's are: press and release, the layouts they asked for, and the window's
// frame painted at once; a key whose frame does not paint the tile it selects waits for the first
// frame that does.
// Prints "keys-ms <p50> <p95> <max> <count>".
//
//   bench_key_grid_reference [--size WxH] [--gap MS]
#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 20, kTitles = 20;
int selectedPaints = 0; // paints of the selected tile

class Tile : public QWidget
{
public:
    explicit Tile(const QImage &picture) : m_picture(picture) { setAttribute(Qt::WA_OpaquePaintEvent); }
    bool selected = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_picture);
        if (selected) {
            ++selectedPaints;
            p.setPen(QPen(QColor(0xFE, 0xF1, 0x02), 2));
            p.drawRect(rect().adjusted(1, 1, -1, -1));
        }
    }

private:
    QImage m_picture;
};

class Page : public QScrollArea
{
public:
    std::vector<Tile *> tiles;
    int row = 0, column = 0;

    void select(int r, int c)
    {
        Tile *old = tiles[size_t(row * kTitles + column)];
        old->selected = false;
        old->update();
        row = r;
        column = c;
        Tile *now = tiles[size_t(row * kTitles + column)];
        now->selected = true;
        now->update();
        ensureWidgetVisible(now, 40, 40);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Right && column < kTitles - 1)
            select(row, column + 1);
        else if (event->key() == Qt::Key_Down && row < kRows - 1)
            select(row + 1, 0);
        else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right)
            return;
        else
            QScrollArea::keyPressEvent(event);
    }
};

class CountingApplication : public QApplication
{
public:
    using QApplication::QApplication;
    int paints = 0;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QApplication::notify(receiver, event);
    }
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t rank = size_t(std::max(1.0, std::ceil(p * double(v.size()))));
    return v[std::min(rank, v.size()) - 1];
}

} // namespace

int main(int argc, char *argv[])
{
    CountingApplication app(argc, argv);
    QSize size(1920, 1080);
    int gapMs = 30;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--size"))
            size = QSize(args.at(i + 1).section('x', 0, 0).toInt(), args.at(i + 1).section('x', 1, 1).toInt());
        else if (args.at(i) == QLatin1String("--gap"))
            gapMs = args.at(i + 1).toInt();
    }

    const QSize poster(size.width() * 10 / 72, size.width() * 13 / 72);
    Page page;
    page.resize(size);
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setSpacing(14);
    for (int r = 0; r < kRows; ++r) {
        for (int t = 0; t < kTitles; ++t) {
            QImage picture(poster, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((r * kTitles + t) * 7 % 360, 150, 190));
            auto *tile = new Tile(picture);
            tile->setFixedSize(poster);
            grid->addWidget(tile, r, t);
            page.tiles.push_back(tile);
        }
    }
    page.setWidget(content);
    page.setFocusPolicy(Qt::StrongFocus);
    page.show();
    page.activateWindow();
    QApplication::setActiveWindow(&page);
    if (!QTest::qWaitForWindowExposed(&page))
        return 2;
    page.setFocus();
    page.select(0, 0);
    QTest::qWait(100);

    std::vector<int> keys;
    for (int r = 0; r < kRows; ++r) {
        if (r > 0)
            keys.push_back(Qt::Key_Down);
        for (int t = 0; t < kTitles - 1; ++t)
            keys.push_back(Qt::Key_Right);
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<double> times;
    for (const int key : keys) {
        const qint64 start = clock.nsecsElapsed();
        QTest::keyPress(&page, Qt::Key(key));
        QTest::keyRelease(&page, Qt::Key(key));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        app.paints = 0;
        selectedPaints = 0;
        QCoreApplication::sendPostedEvents(&page, QEvent::UpdateRequest);
        while (selectedPaints == 0 && clock.nsecsElapsed() - start < 500000000LL) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        if (selectedPaints > 0)
            times.push_back(double(clock.nsecsElapsed() - start) / 1e6);
        QTest::qWait(gapMs);
    }
    if (times.empty())
        return 2;
    std::printf("keys-ms %.3f %.3f %.3f %zu\n", percentile(times, 0.5), percentile(times, 0.95),
                *std::max_element(times.begin(), times.end()), times.size());
    return 0;
}
