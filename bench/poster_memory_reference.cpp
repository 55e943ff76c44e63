// The floors for bench_poster_memory: the smallest Qt Widgets program that shows the same 400
// posters in 20 rows at the same window size, or with --bare a plain window of that size and
// nothing in it. Each poster is decoded once at the size it is shown at and kept as a pixmap in
// a label; the program scrolls every poster into sight and lets each frame paint. Then it says it
// has settled and waits for the benchmark to read its resident set (settled_child.h).
//
//   bench_poster_memory_reference [--size WxH] [--bare]
#include "bench_pictures.h"
#include "settled_child.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

using benchpictures::picture;

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QSize size(900, 600);
    const QStringList args = QCoreApplication::arguments();
    const int at = int(args.indexOf(QStringLiteral("--size")));
    if (at >= 0 && at + 1 < args.size())
        size = QSize(args.at(at + 1).section('x', 0, 0).toInt(), args.at(at + 1).section('x', 1, 1).toInt());

    if (args.contains(QStringLiteral("--bare"))) {
        QWidget window;
        window.resize(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 2;
        QTest::qWait(200);
        benchchild::settledWaitForReading();
        return 0;
    }

    constexpr int kRows = 20, kTitles = 20;
    // The client's plain card: the poster is a seventh of the window wide, 1.3 times as high.
    const QSize poster(size.width() * 10 / 72, size.width() * 13 / 72);
    std::vector<QByteArray> sources;
    for (int i = 0; i < 8; ++i)
        sources.push_back(picture(342, 513, QColor::fromHsv(i * 45, 160, 200), "JPG"));

    QScrollArea window;
    window.resize(size);
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    std::vector<QLabel *> labels;
    for (int r = 0; r < kRows; ++r) {
        for (int t = 0; t < kTitles; ++t) {
            auto *label = new QLabel;
            label->setFixedSize(poster);
            grid->addWidget(label, r, t);
            labels.push_back(label);
        }
    }
    window.setWidget(content);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;

    for (size_t i = 0; i < labels.size(); ++i) {
        QBuffer buffer;
        buffer.setData(sources[i % sources.size()]);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setScaledSize(poster);
        labels[i]->setPixmap(QPixmap::fromImage(reader.read()));
        window.ensureWidgetVisible(labels[i], 0, 0);
        QCoreApplication::processEvents();
    }
    QTest::qWait(200);
    benchchild::settledWaitForReading();
    return 0;
}
