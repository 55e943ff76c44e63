#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

// The one-line year caption under every poster card, in the theme's small body style. Without a
// colour it is light grey at 80 % opacity; text that does not fit ends in an ellipsis.
class YearTextWidget : public QWidget
{
    Q_OBJECT
public:
    YearTextWidget(qreal yearFontSize, std::optional<QColor> yearColor, const QString &yearText,
                   QWidget *parent = nullptr);

    static QColor defaultColor();

    QString yearText() const { return m_text; }
    void setYearText(const QString &text);
    QColor color() const { return m_color.value_or(defaultColor()); }
    // What fits in the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_size;
    std::optional<QColor> m_color;
    QString m_text;
};
