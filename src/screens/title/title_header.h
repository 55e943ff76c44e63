#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class FlowLayout;
class ImageView;
class QLabel;

// The red resolution badge of posters and title headers: the text in white on red, 15 high.
class ResolutionBadge : public QWidget
{
    Q_OBJECT
public:
    explicit ResolutionBadge(const QString &text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// One line of text cut with an ellipsis when it does not fit.
class ElidedLabel : public QWidget
{
    Q_OBJECT
public:
    ElidedLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};

// The header of a title page and of its link chooser: the poster on the left and, beside it,
// the title with its resolution badge, the info line (runtime, year, rating) and the category
// chips. An absent text reads as the empty text (an absent runtime still shows " minute").
class TitleHeader : public QWidget
{
    Q_OBJECT
public:
    struct Facts
    {
        std::optional<QString> poster;
        std::optional<QString> title;
        std::optional<QString> resolution;
        std::optional<QString> runtime;
        std::optional<QString> year;
        std::optional<QString> rating;
        // What the info line holds; the movie pages show all of it. The season page leaves the
        // runtime out, the episode chooser shows its runtime as the server wrote it and the
        // rating only when there is one.
        bool showInfoLine = true;
        bool showRuntime = true;
        QString runtimeSuffix = QStringLiteral(" minute");
        bool showRating = true;
    };

    explicit TitleHeader(const Facts &facts, QWidget *parent = nullptr);

    // Sizes the poster from the window's width: 0.14 w wide, 0.2 w high.
    void setWindowWidth(int w);
    // Where the chips go; the page adds its own (focusable or not).
    FlowLayout *chips() const { return m_chips; }
    // A plain chip: the name on a dark rounded fill.
    static QWidget *plainChip(const QString &name, QWidget *parent = nullptr);

private:
    ImageView *m_poster;
    FlowLayout *m_chips;
};
