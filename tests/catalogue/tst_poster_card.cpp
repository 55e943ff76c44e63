#include "test_main.h"

#include "screens/catalogue/poster_card.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

// A poster card's drawing. Cards of one size and look share the drawing of their shadow and
// surface; each card's own content (texts, badges, poster) must never reach another card.
class TestPosterCard : public QObject
{
    Q_OBJECT

    static constexpr qreal kWindowWidth = 1280;
    static constexpr qreal kCardWidth = 170;

    static PosterCardItem item(const QString &title, const QString &year, const QString &rating)
    {
        PosterCardItem i;
        i.title = title;
        i.year = year;
        i.rating = rating;
        i.resolution = QStringLiteral("HD");
        return i;
    }

    // One card drawn on the page's colour, with a cache of its own (as a card new on screen has).
    static QImage draw(const PosterCardPainter &painter, const PosterCardItem &card, bool selected)
    {
        PosterCardCache cache;
        QImage image(260, 420, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0x26, 0x27, 0x30));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(40, 30, painter.boxWidth(kCardWidth, selected ? 1 : 0), 330);
        painter.paint(p, box, kWindowWidth, kCardWidth, selected, selected, selected ? 1 : 0, card, cache);
        return image;
    }

private Q_SLOTS:
    void cardsOfOneSizeKeepTheirOwnContent_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("at rest") << false;
        QTest::newRow("selected") << true;
    }

    void cardsOfOneSizeKeepTheirOwnContent()
    {
        QFETCH(bool, selected);
        const PosterCardPainter painter;
        const PosterCardItem first = item(QStringLiteral("Northern Lights"), QStringLiteral("2001"), QStringLiteral("8.1"));
        const PosterCardItem second = item(QStringLiteral("A Long Way Home"), QStringLiteral("1987"), QStringLiteral("6.4"));

        const QImage firstAlone = draw(painter, first, selected);
        const QImage secondAfter = draw(painter, second, selected);
        const QImage firstAgain = draw(painter, first, selected);

        QVERIFY(firstAlone != secondAfter);
        QVERIFY2(firstAgain == firstAlone, "a card drawn after another of its size shows what the other drew");
    }

    void looksDifferInTheirShadow()
    {
        const PosterCardPainter painter;
        const PosterCardItem card = item(QStringLiteral("Northern Lights"), QStringLiteral("2001"), QStringLiteral("8.1"));
        const QImage rest = draw(painter, card, false);
        const QImage selected = draw(painter, card, true);
        QVERIFY(rest != selected);
        // Drawing one look does not change the other's.
        QCOMPARE(draw(painter, card, false), rest);
        QCOMPARE(draw(painter, card, true), selected);
    }
};

TAVLION_TEST_MAIN(TestPosterCard)
#include "tst_poster_card.moc"
