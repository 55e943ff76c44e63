#pragma once

#include "model/movie_info.h"

#include <QWidget>

class ImageView;
class YearTextWidget;

// A suggested title under a title page ("You may also like"): the poster with its resolution
// badge, adult badge and rating chip, then the title and the year. Drawn at full size with a
// 3-pixel accent outline while selected, at 0.92 with a faint hairline otherwise. It takes no
// focus itself (the page wraps it in a focus container) and reports clicks and the pointer
// entering it.
class SuggestionCard : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ isSelected)
public:
    SuggestionCard(const MovieInfo &item, QWidget *parent = nullptr);

    const MovieInfo &item() const { return m_item; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    qreal scale() const { return m_selected ? 1.0 : 0.92; }
    // Sizes the card from the window's width: w / 8 x 1.25 wide, its picture w / 7 x 1.25 high.
    void setWindowWidth(int w);

Q_SIGNALS:
    void clicked();
    void entered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    QRectF cardRect() const;
    void placeChildren();

    MovieInfo m_item;
    bool m_selected = false;
    int m_windowWidth = 900;
    qreal m_pictureHeight = 0;
    ImageView *m_picture;
    QWidget *m_overlay;
    bool m_pressed = false;
};
