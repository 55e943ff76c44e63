#pragma once

#include "model/movie_info.h"
#include "screens/catalogue/poster_card.h"

// A suggested title under a title page ("You may also like"): the catalogue's poster card in the
// title pages' own look, drawn at full size with a 3-pixel accent outline while selected and at
// 0.92 with a faint hairline otherwise. It takes no focus itself (the page wraps it in a focus
// container, which also answers the pointer).
class SuggestionCard : public PosterCardWidget
{
    Q_OBJECT
public:
    SuggestionCard(const MovieInfo &item, QWidget *parent = nullptr);

    static PosterCardLook look();

    const MovieInfo &info() const { return m_info; }
    // Sizes the card from the window's width: w / 8 x 1.25 wide, its picture w / 7 x 1.25 high.
    void setWindowWidth(int w);
    // The scale the card is drawn at once its animation has settled.
    qreal scale() const { return isSelected() ? 1.0 : 0.92; }

private:
    MovieInfo m_info;
};
